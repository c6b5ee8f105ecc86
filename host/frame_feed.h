#pragma once
// The window's thread's side of the link: copies of the screen asked for when they are due, and
// what changed in them since the window last drew. No host here. Times are in milliseconds on
// the host's steady clock. For the back ends only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/damage.h"
#include "host/monitor.h"
#include "host/window_link.h"

class FrameFeed {
 public:
  explicit FrameFeed(WindowLink& link) : link_(link) {}

  // How long the window may wait for input from `now`: until the next frame is due, the
  // program's copy may have come, or it is time to look at the end again.
  double wait_ms(double now) const;
  void input_came();       // a key or a click may change the screen soon: a frame at once
  void close_requested();  // tells the program to end
  bool ended() const { return ended_; }

  // Collects the program's copy of the screen and asks for the next one when it is due; false
  // once the program has stopped. A title the program set goes to `show_title`, under the lock;
  // a screen saver's window has none.
  bool exchange(double now, const std::function<void(const std::string&)>& show_title);
  // Outside the lock: what the copy changed joins damage(). Returns the display size that the
  // window should grow to when it differs from the last one asked (never for a screen saver).
  std::optional<Size> take_frame();

  const ScreenState& shown() const { return shown_; }
  const std::vector<ScreenRect>& damage() const { return damage_; }
  // The changes cannot be drawn in parts into a frame of `drawn` pixels.
  bool whole_needed(Size drawn) const;
  void drew_whole(Blink blink) { drawn_blink_ = blink; }
  // Into the frame's pixels: the changed parts, or else the text cells that blink; damage()
  // then holds the rectangles drawn.
  void draw_parts(Blink blink, std::uint32_t* pixels, int pitch);
  void shown_all() { damage_.clear(); }

 private:
  WindowLink& link_;
  ScreenState shown_;    // what the window shows
  ScreenState arrived_;  // the program's latest copy
  bool fresh_ = false;   // arrived_ is new
  bool asked_ = false;   // a copy has been asked for and not yet taken
  Size fitted_for_;      // the display size the window was last fitted to
  Blink drawn_blink_;
  std::vector<ScreenRect> damage_;  // what changed in shown_ since it was drawn
  int unchanged_ = 0;    // frames in a row that changed nothing
  bool ended_ = false;   // the end was asked for
  double next_frame_ = 0;
  double asked_at_ = 0;
};
