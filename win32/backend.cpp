// The Windows back end: the Win32 window on a thread of its own (video.cpp), its waveOut
// speaker and the performance counter, under the program's side that every windowed back end
// shares.
#include <memory>

#include "host/windowed_backend.h"
#include "platform/machine.h"
#include "win32/clock.h"
#include "win32/console.h"
#include "win32/pictures_folder.h"
#include "win32/speaker.h"
#include "win32/termination.h"
#include "win32/video.h"
#include "win32/win32.h"

namespace {

class Win32Host final : public WindowHost {
 public:
  void run_window(WindowLink& link) override { ::run_window(link, speaker_); }
  void tone(unsigned hz) override { speaker_.tone(hz); }
  double now() override { return counter_seconds(); }

 private:
  Speaker speaker_;
};

}  // namespace

std::unique_ptr<Backend> make_win32_backend() {
  catch_termination();
  // A console keeps the rule of the current folder; the Start menu's would be System32 or so.
  if (!machine.config.hack && !started_from_console()) enter_pictures_folder();
  return make_windowed_backend(std::make_unique<Win32Host>());
}
