#pragma once
// A window of the host's, as its back end opens it: waits, input, a title and frames shown by
// rectangles. For the window loop of the back ends, and for a front end of its own that draws
// true-colour frames into a window.
#include <cstdint>
#include <string>
#include <vector>

#include "host/damage.h"
#include "host/monitor.h"
#include "host/window_input.h"

// What a window system gives. Times are milliseconds on the host's steady clock.
class HostWindow {
 public:
  virtual ~HostWindow() = default;
  virtual double now_ms() = 0;
  virtual void wait(double ms) = 0;     // until input comes, or ms have passed
  virtual void handle_input(WindowInput& input) = 0;  // what came, to `input`
  virtual bool end_asked() = 0;         // a signal came, or the screen saver's window went
  virtual void set_title(const std::string& title) = 0;
  virtual void show_mouse_cursor(bool shown) = 0;
  virtual void fit(Size display) = 0;   // a new mode's display size: grow where it needs more
  // Before a frame is shown: false when there is nowhere to draw now. Sets `whole` when the
  // window changed so that all of it must be drawn anew.
  virtual bool prepare(bool& whole) = 0;
  virtual Size drawing_size() = 0;      // where frames are placed, in pixels
  // The frame's own pixels (0xAARRGGBB, `size.width` a row), anew when its size changes;
  // nullptr when there are none.
  virtual std::uint32_t* frame(Size size) = 0;
  virtual void present_whole(const Placement& placement) = 0;  // the frame at its place, black around
  virtual void present(const std::vector<ScreenRect>& rects) = 0;  // rectangles of the frame, at its place
};
