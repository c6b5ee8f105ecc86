#pragma once
// One session of the atlas: the map pane, the attractor pane of the point under the pointer
// or pinned, the status line, the views gone through and the points pinned. Its back ends
// (headless, the window, the page) feed it input, give each frame a budget of work, and show
// its canvas.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "explore/attractor_pane.h"
#include "explore/map_pane.h"
#include "explore/text.h"
#include "explore/view.h"
#include "fractal/image_parameters.h"

class Workers;

enum class Key { Char, Esc, Enter, Backspace, Home, Up, Down, Left, Right, F1 };
struct KeyPress {
  Key key = Key::Char;
  char ch = 0;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool holds(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct Layout {
  Rect map, attractor, status;
};
Layout lay_out(int width, int height);  // side by side, or stacked on a portrait window

struct Start {
  View view;
  std::int16_t colours = Blue, background = Black;  // the attractor's
  std::string history;                               // where pins are kept; empty: nowhere
  std::string posters = ".";                         // where s and m write
  // Draws a poster as render does; where there is none (the page), s and m print the command.
  int (*draw_poster)(const PosterOptions& o) = nullptr;
};

struct Budget {
  std::int64_t map_pixels, attractor_points;
};

struct FrameTimes {  // a frame's work and its seconds, for a back end that paces by the clock
  double map = 0, attractor = 0;
  std::int64_t pixels = 0, points = 0;
};

class Explorer {
 public:
  Explorer(const Start& start, int width, int height, int threads);
  ~Explorer();

  // Input, in window pixels.
  void pointer(int x, int y);
  void press(int x, int y);
  void release(int x, int y);
  void cancel_press();  // a second finger: the first one's press is no click and no drag
  void right_click(int x, int y);
  void wheel(int x, int y, double steps);  // negative out
  void pinch(int x, int y, double factor);
  void key(const KeyPress& k);

  FrameTimes frame(const Budget& budget);  // the budget's work, then the canvas
  void pass_frames(int n) { frames_ += n; }  // frames at rest, the same as the last: only their time
  bool attractor_full() const { return attractor_.full(); }
  const Canvas& canvas() const { return canvas_; }
  std::string describe() const;  // each pane's rectangle and what it shows, a line each
  bool quit() const { return quit_; }
  bool at_rest() const;           // nothing left to compute: a window may sleep
  std::string take_output();      // lines for stdout (written posters, their commands)
  double exact_share() const { return map_.exact_share(); }
  bool map_blank() const { return map_.blank(); }
  std::int64_t attractor_points() const { return attractor_.points(); }
  const Layout& layout() const { return layout_; }
  const View& view() const { return view_; }

 private:
  enum Gesture { wheel_gesture, drag_gesture, key_gesture, pinch_gesture };  // each starts a view
  void change_view(const View& next, const std::string& why);
  void zoom_at(int x, int y, double factor);
  void remember_view(int gesture);
  void point_under(int x, int y, double& a, double& b) const;
  ImageParameters wanted_point() const;
  void follow_point();
  void toggle_pin(int x, int y);
  void step_pins(int by);
  void picture_key(char ch);
  void write_poster(PosterOptions& o);
  void compose();
  std::string status_text() const;

  Layout layout_;
  View view_;
  std::vector<View> views_;  // gone through, for Backspace
  int last_gesture_ = -1, gesture_frame_ = 0, frames_ = 0;
  std::int16_t colours_, background_;
  std::string history_, posters_;
  int (*draw_poster_)(const PosterOptions& o);
  std::unique_ptr<Workers> workers_;
  MapPane map_;
  AttractorPane attractor_;
  ImageParameters shown_{};  // the attractor pane's point
  double exponent_ = 0;
  bool have_point_ = false;
  int px_ = -1, py_ = -1;  // the pointer
  bool pressed_ = false, dragging_ = false;
  int press_x_ = 0, press_y_ = 0, drag_x_ = 0, drag_y_ = 0;
  std::vector<ImageParameters> pins_;
  int pinned_ = -1;  // index into pins_, or -1
  bool help_ = false, quit_ = false;
  std::string message_, output_;
  Canvas canvas_;
  std::vector<std::uint8_t> attractor_rgb_;
  std::int64_t painted_points_ = -1;  // the attractor's points when its pane was last painted
};

const char* explore_keys_help();  // the help overlay's lines, newline-separated
