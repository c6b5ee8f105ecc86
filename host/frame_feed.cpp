// When the window asks the program for a copy of the screen, and what it redraws of it.
#include "host/frame_feed.h"

#include <algorithm>

namespace {

constexpr double frame_interval = 16;  // how often a fresh copy of the screen is asked for
// A screen saver's picture grows by a few hundred points a frame and answers no keys: half the
// frames look the same and cost half as much.
constexpr double hack_frame_interval = 33;
constexpr double quiet_interval = 48;  // the same, once the screen has stood still a while
constexpr int quiet_frames = 30;       // unchanged frames that make a still screen
constexpr double longest_wait = 20;    // between looks at a signal and the program's end
constexpr double answer_wait = 1;      // while the program's copy of the screen is awaited,
constexpr double busy_wait = 8;        // and once it has been awaited that long: the program is busy

}  // namespace

double FrameFeed::wait_ms(double now) const {
  double answer = now - asked_at_ < busy_wait ? answer_wait : busy_wait;
  double until = asked_ ? now + answer : std::max(now, std::min(next_frame_, now + longest_wait));
  return until - now;
}

void FrameFeed::input_came() {
  unchanged_ = 0;
  next_frame_ = 0;
}

void FrameFeed::close_requested() {
  link_.close();
  ended_ = true;
}

bool FrameFeed::exchange(double now, const std::function<void(const std::string&)>& show_title) {
  bool came = false, asked = false;
  if (!link_.trade(now >= next_frame_, show_title, arrived_, came, asked)) return false;
  if (came) {
    fresh_ = true;
    asked_ = false;
  }
  if (asked) {
    asked_ = true;
    asked_at_ = now;
    double interval = link_.hack ? hack_frame_interval : frame_interval;
    next_frame_ = now + (unchanged_ >= quiet_frames ? quiet_interval : interval);
  }
  return true;
}

// An unchanged screen is not drawn again.
std::optional<Size> FrameFeed::take_frame() {
  if (!fresh_) return std::nullopt;
  fresh_ = false;
  std::vector<ScreenRect> changed = screen_damage(shown_, arrived_);
  if (changed.empty()) {
    ++unchanged_;
    return std::nullopt;
  }
  unchanged_ = 0;
  std::swap(arrived_, shown_);
  damage_.insert(damage_.end(), changed.begin(), changed.end());
  if (link_.hack) return std::nullopt;
  Size display = display_size(frame_size(shown_));
  if (display == fitted_for_) return std::nullopt;
  fitted_for_ = display;
  return display;
}

// A text screen, or a graphics one of another size, is drawn whole.
bool FrameFeed::whole_needed(Size drawn) const {
  return !damage_.empty() && (!shown_.graphics || !(frame_size(shown_) == drawn));
}

void FrameFeed::draw_parts(Blink blink, std::uint32_t* pixels, int pitch) {
  if (!damage_.empty()) {
    draw_graphics_rects(shown_, damage_, pixels, pitch);
  } else if (!shown_.graphics && !link_.hack && !(blink == drawn_blink_)) {
    damage_ = blink_damage(shown_, drawn_blink_, blink);
    draw_text_rects(shown_, blink, damage_, pixels, pitch);
    drawn_blink_ = blink;
  }
}
