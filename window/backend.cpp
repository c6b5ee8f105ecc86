// The window back end: SDL's window on a thread of its own (video.cpp), its speaker and the
// steady clock, under the program's side that every windowed back end shares.
#include <chrono>
#include <memory>

#include "host/windowed_backend.h"
#include "window/audio.h"
#include "window/termination.h"
#include "window/video.h"
#include "window/window.h"

namespace {

class SdlHost final : public WindowHost {
 public:
  void run_window(WindowLink& link) override { ::run_window(link, speaker_); }
  void tone(unsigned hz) override { speaker_.tone(hz); }
  double now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }

 private:
  Speaker speaker_;
};

}  // namespace

std::unique_ptr<Backend> make_window_backend() {
  catch_termination();  // before SDL starts, so that its own handlers stay out
  return make_windowed_backend(std::make_unique<SdlHost>());
}
