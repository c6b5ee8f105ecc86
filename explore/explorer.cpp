/*
 * Holds the state of an exploring session and changes it on input: the view of the map, the point
 * whose attractor is shown, the pins and the earlier views. Input handlers pass through pointer
 * first, so position and drag are current before they act. A changed view goes through
 * change_view, which restarts the map, and a changed point through follow_point, which restarts
 * the attractor. Computing is left to later frames, so a handler only sets up what is to be drawn.
 */
#include "explore/explorer.h"

#include <algorithm>
#include <cmath>

#include "explore/workers.h"
#include "fractal/formula_defaults.h"
#include "fractal/lyapunov.h"
#include "fractal/picture_line.h"
#include "platform/history.h"  // the file's path and its safe replacement: no machine

namespace {

constexpr int status_height = 20;
constexpr std::size_t most_views = 256;  // Backspace's memory: flat however long one explores
constexpr int gesture_pause = 15;        // frames after which a move of the same kind is a new one
constexpr int drag_threshold = 3;        // pixels a press may move and still be a click
constexpr double wheel_factor = 1.189207115002721;  // 2^(1/4) a step

}  // namespace

// Splits the canvas into map, attractor and a status strip below, side by side when the room above
// the strip is at least as wide as high, else one over the other. The second pane takes the odd
// pixel: a width of 1281 gives 640 and 641.
Layout lay_out(int width, int height) {
  Layout l;
  const int h = std::max(1, height - status_height);
  l.status = {0, h, width, height - h};
  if (width >= h) {
    l.map = {0, 0, width / 2, h};
    l.attractor = {width / 2, 0, width - width / 2, h};
  } else {
    l.map = {0, 0, width, h / 2};
    l.attractor = {0, h / 2, width, h - h / 2};
  }
  return l;
}

Explorer::Explorer(const Start& start, int width, int height, int threads)
    : layout_(lay_out(width, height)),
      view_(start.view),
      colours_(start.colours),
      background_(start.background),
      history_(start.history),
      posters_(start.posters),
      draw_poster_(start.draw_poster),
      workers_(std::make_unique<Workers>(threads)) {
  canvas_.width = width;
  canvas_.height = height;
  canvas_.rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
  // The map comes first, because follow_point may turn a pixel into a point through the map's
  // frame.
  map_.show(view_, layout_.map.w, layout_.map.h);
  follow_point();  // the formula's offered point, until the pointer comes over the map
}

Explorer::~Explorer() = default;

// A pixel outside the map counts as the nearest one on its edge, so the result stays within the
// frame.
void Explorer::point_under(int x, int y, double& a, double& b) const {
  const MapFrame& f = map_.frame();
  a = map_a(f, std::clamp(x - layout_.map.x, 0, f.width - 1));
  b = map_b(f, std::clamp(y - layout_.map.y, 0, f.height - 1));
}

// Chooses the point to show: the current pin, else the point under the pointer, else the formula's
// own before anything was shown, else the last one shown. The last case keeps the attractor while
// the pointer is off the map. A pin keeps its point but takes the present colours.
ImageParameters Explorer::wanted_point() const {
  if (pinned_ >= 0) {
    ImageParameters p = pins_[pinned_];
    p.colour_scheme = colours_, p.background = background_;
    return p;
  }
  ImageParameters p{};
  p.formula = view_.formula, p.c = view_.c, p.d = view_.d, p.x0 = view_.x0, p.y0 = view_.y0;
  p.colour_scheme = colours_, p.background = background_;
  if (layout_.map.holds(px_, py_)) {
    point_under(px_, py_, p.a, p.b);
  } else if (!have_point_) {
    p.a = formula_defaults(p.formula).a, p.b = formula_defaults(p.formula).b;
  } else {
    p.a = shown_.a, p.b = shown_.b;
  }
  return p;
}

// The attractor pane starts again when its point, formula or colours change.
void Explorer::follow_point() {
  const ImageParameters p = wanted_point();
  const ImageParameters& s = shown_;
  // An unchanged point returns early, so pointer events that change nothing do not throw away the
  // orbits already counted.
  if (have_point_ && p.formula == s.formula && p.a == s.a && p.b == s.b && p.c == s.c && p.d == s.d &&
      p.x0 == s.x0 && p.y0 == s.y0 && p.colour_scheme == s.colour_scheme && p.background == s.background)
    return;
  shown_ = p;
  have_point_ = true;
  exponent_ = lyapunov_estimate(p.formula, p.a, p.b, p.c, p.d, p.x0, p.y0, 100, 65000);  // as the dialogue
  attractor_.show(p, layout_.attractor.w, layout_.attractor.h);
  painted_points_ = -1;
}

// Must be called before the view changes. Moves of one kind less than 15 frames apart share an
// entry, each renewing the time: wheel steps at frames 10, 20 and 30 are undone together, while
// one at 45 starts a new entry.
void Explorer::remember_view(int gesture) {
  if (gesture == last_gesture_ && frames_ - gesture_frame_ < gesture_pause) {
    gesture_frame_ = frames_;
    return;
  }
  last_gesture_ = gesture;
  gesture_frame_ = frames_;
  views_.push_back(view_);
  if (views_.size() > most_views) views_.erase(views_.begin());
}

// A refused view leaves the old one and its computed map in place and only sets the message.
void Explorer::change_view(const View& next, const std::string& why) {
  if (!why.empty()) {
    message_ = why;
    return;
  }
  message_.clear();
  view_ = next;
  map_.show(view_, layout_.map.w, layout_.map.h);
}

void Explorer::pointer(int x, int y) {
  px_ = x, py_ = y;
  if (pressed_) {
    // The distance is the sum of both axes: 2 and 1 is still a click, 2 and 2 a drag. drag_x_ and
    // drag_y_ still hold the press here, so the first pan makes up the pixels moved before the
    // threshold.
    if (!dragging_ && std::abs(x - press_x_) + std::abs(y - press_y_) > drag_threshold) {
      dragging_ = true;
      remember_view(drag_gesture);
    }
    if (dragging_) {
      View next = view_;
      std::string why;
      pan_view(next, layout_.map.w, layout_.map.h, x - drag_x_, y - drag_y_, why);
      change_view(next, why);
      drag_x_ = x, drag_y_ = y;
      // Keeps a long drag one gesture, however many frames it lasts.
      gesture_frame_ = frames_;
    }
  }
  follow_point();
}

void Explorer::press(int x, int y) {
  pointer(x, y);
  if (!layout_.map.holds(x, y)) return;
  pressed_ = true;
  dragging_ = false;
  press_x_ = drag_x_ = x, press_y_ = drag_y_ = y;
}

void Explorer::release(int x, int y) {
  // The last movement is taken in before the test, so a press that passes the threshold only here
  // pans and sets no pin.
  pointer(x, y);
  if (pressed_ && !dragging_) toggle_pin(x, y);
  pressed_ = dragging_ = false;
}

// Ends a press without the pin that release might set.
void Explorer::cancel_press() { pressed_ = dragging_ = false; }

void Explorer::right_click(int x, int y) {
  pointer(x, y);
  if (layout_.map.holds(x, y)) wheel(x, y, -4);  // out by two
}

void Explorer::wheel(int x, int y, double steps) {
  pointer(x, y);
  if (!layout_.map.holds(x, y) || steps == 0) return;
  remember_view(wheel_gesture);
  zoom_at(x, y, std::pow(wheel_factor, steps));
}

void Explorer::pinch(int x, int y, double factor) {
  pointer(x, y);
  // Written as a negation so that NaN is refused as well as 0 and negative factors.
  if (!layout_.map.holds(x, y) || !(factor > 0) || !std::isfinite(factor)) return;
  remember_view(pinch_gesture);
  zoom_at(x, y, factor);
}

void Explorer::zoom_at(int x, int y, double factor) {
  View next = view_;
  std::string why;
  zoom_view(next, layout_.map.w, layout_.map.h, x - layout_.map.x, y - layout_.map.y, factor, why);
  change_view(next, why);
  // The same pixel may stand for another point after the zoom.
  follow_point();
}

void Explorer::toggle_pin(int x, int y) {
  if (!layout_.map.holds(x, y)) return;
  // With a pin in force a click only lets go of it; the next click sets a new one. The released
  // pin stays in the list for step_pins.
  if (pinned_ >= 0) {
    pinned_ = -1;
    follow_point();
    return;
  }
  ImageParameters p = wanted_point();
  point_under(x, y, p.a, p.b);
  // Stores the fitted window in the pin, so the history line carries it too.
  fit_window(p, layout_.attractor.w, layout_.attractor.h);
  pins_.push_back(p);
  if (pins_.size() > most_views) pins_.erase(pins_.begin());
  // Taken after the oldest pin may have been dropped, since that shifts the indexes.
  pinned_ = static_cast<int>(pins_.size()) - 1;
  if (!history_.empty()) {
    std::string reason;
    if (!history_append(history_, picture_options(p), reason)) message_ = "history not kept: " + reason;
  }
  follow_point();
}

void Explorer::step_pins(int by) {
  if (pins_.empty()) return;
  const int n = static_cast<int>(pins_.size());
  // From no pin a step forward goes to the first and a step back to the last. The second + n keeps
  // the remainder from being negative: from 0 by -1 among 3, (-1 + 3) % 3 = 2.
  pinned_ = pinned_ < 0 ? (by > 0 ? 0 : n - 1) : ((pinned_ + by) % n + n) % n;
  follow_point();
}

std::string Explorer::take_output() {
  std::string out;
  // The swap empties output_, so each piece of output is handed over once.
  out.swap(output_);
  return out;
}

// A held button counts as activity even when both panes are complete.
bool Explorer::at_rest() const { return map_.exact() && attractor_.full() && !pressed_; }
