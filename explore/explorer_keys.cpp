// The keys of the atlas, and the posters that s and m write.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>

#include "explore/explorer.h"
#include "fractal/formula_defaults.h"
#include "render/poster.h"

namespace {

constexpr double constant_step = 0.01;  // c and d: a key press
constexpr double pan_share = 0.125;     // of the pane, an arrow key
constexpr double key_zoom = 2;

double stepped(double v, double by) { return std::round((v + by) * 1e6) / 1e6; }

bool exists(const std::string& path) {
  struct stat s;
  return ::stat(path.c_str(), &s) == 0;
}

// The first of explore-0001.png, explore-0002.png ... that does not exist.
std::string free_name(const std::string& folder) {
  // The search starts at 1 each time, so a deleted number is used again: with 0001 and 0003
  // present the result is 0002. Past 9999 the name simply grows a digit. An empty result means
  // that every number is taken, which write_poster reports as a failure.
  for (int n = 1; n < 100000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "explore-%04d.png", n);
    const std::string path = (folder.empty() || folder == "." ? std::string() : folder + "/") + name;
    if (!exists(path)) return path;
  }
  return {};
}

// Reads o.output, so the name must be chosen before this is called.
std::string command_of(const PosterOptions& o) { return "velmorix render " + poster_line(o) + " -o " + o.output; }

}  // namespace

const char* explore_keys_help() {
  return "The atlas: the exponent map, and the attractor of the point under the pointer\n"
         "wheel + -      zoom about the pointer        drag, arrows   pan\n"
         "click          pin the point / unpin it      [ ]            step through the pins\n"
         "Backspace      the view before               Home           the map's -3..3\n"
         "1 2 3 4        formula                       c C  d D       step c or d down, up\n"
         "k              the attractor's colours       b              its background\n"
         "s              poster of the attractor       m              poster of the map\n"
         "? F1           these keys                    Esc            end";
}

// Works on a copy of the view, so the region and the starting values stay as they are. A digit
// also loads that formula's default c and d, dropping any steps made to them. Other characters
// return before the pin is touched.
void Explorer::picture_key(char ch) {
  View next = view_;
  if (ch >= '1' && ch <= '4') {
    next.formula = static_cast<std::int16_t>(ch - '0');
    const FormulaDefaults& f = formula_defaults(next.formula);
    next.c = f.c, next.d = f.d;
  } else if (ch == 'c' || ch == 'C') {
    next.c = stepped(next.c, ch == 'C' ? constant_step : -constant_step);
  } else if (ch == 'd' || ch == 'D') {
    next.d = stepped(next.d, ch == 'D' ? constant_step : -constant_step);
  } else {
    return;
  }
  pinned_ = -1;  // a pin belongs to its own formula and constants
  change_view(next, "");
  follow_point();
}

// Named keys are dealt with and return in the first switch; only Key::Char goes on to the second,
// where a character without a case of its own falls to picture_key.
void Explorer::key(const KeyPress& k) {
  std::string why;
  View next = view_;
  const Rect& m = layout_.map;
  switch (k.key) {
    case Key::Esc: quit_ = true; return;
    case Key::F1: help_ = !help_; return;
    case Key::Backspace:
      if (views_.empty()) { message_ = "no view before this one"; return; }
      // The view is taken off the list and the current one is not put on it, so there is no way
      // forward again. The -1 matches no Gesture value, so no later gesture equals the last one.
      next = views_.back();
      views_.pop_back();
      last_gesture_ = -1;
      change_view(next, "");
      follow_point();
      return;
    case Key::Home:
      // The old view has to be remembered before change_view replaces it. Only the region is
      // reset; formula and constants come along in the copy.
      remember_view(key_gesture);
      next.amin = next.bmin = -3, next.amax = next.bmax = 3;
      last_gesture_ = -1;
      change_view(next, "");
      follow_point();
      return;
    case Key::Up: case Key::Down: case Key::Left: case Key::Right: {
      remember_view(key_gesture);
      const double dx = k.key == Key::Left ? 1 : k.key == Key::Right ? -1 : 0;
      const double dy = k.key == Key::Up ? 1 : k.key == Key::Down ? -1 : 0;
      // One press moves an eighth of the pane, passed in pixels: 80 on a pane 640 wide.
      pan_view(next, m.w, m.h, dx * m.w * pan_share, dy * m.h * pan_share, why);
      change_view(next, why);
      follow_point();
      return;
    }
    case Key::Enter: return;
    case Key::Char: break;
  }
  // The zoom keys act about the pointer while it is over the map, and about the map's middle
  // otherwise, in window pixels either way.
  const int x = m.holds(px_, py_) ? px_ : m.x + m.w / 2, y = m.holds(px_, py_) ? py_ : m.y + m.h / 2;
  switch (k.ch) {
    case '?': help_ = !help_; return;
    case '+': case '=': remember_view(key_gesture); zoom_at(x, y, key_zoom); return;
    case '-': remember_view(key_gesture); zoom_at(x, y, 1 / key_zoom); return;
    case '[': step_pins(-1); return;
    case ']': step_pins(1); return;
    // Cycles 1, 2, 3 and back to 1, since 3 % 3 + 1 is 1.
    case 'k': colours_ = static_cast<std::int16_t>(colours_ % 3 + 1); follow_point(); return;
    case 'b': background_ = background_ == Black ? LightGrey : Black; follow_point(); return;
    case 's': {
      // A copy, because write_poster sets the output name and the quiet flag in what it is given.
      PosterOptions o = attractor_.poster();
      write_poster(o);
      return;
    }
    case 'm': {
      PosterOptions o;
      ImageParameters& p = o.picture;
      p.formula = view_.formula, p.c = view_.c, p.d = view_.d, p.x0 = view_.x0, p.y0 = view_.y0;
      p.colour_scheme = LyapunovMap;
      o.amin = view_.amin, o.amax = view_.amax, o.bmin = view_.bmin, o.bmax = view_.bmax;
      // The poster takes the pane's own size in pixels.
      o.width = layout_.map.w, o.height = layout_.map.h;
      settle_poster(o);
      write_poster(o);
      return;
    }
    default: picture_key(k.ch); return;
  }
}

void Explorer::write_poster(PosterOptions& o) {
  o.quiet = true;
  if (!draw_poster_) {
    o.output = "explore.png";
    output_ += command_of(o) + '\n';
    message_ = "the command of the poster is printed";
    return;
  }
  o.output = free_name(posters_);
  // An empty name fails here without the drawing being called. The command is added to the output
  // only after a drawing that returned 0, so each line printed on this path stands for a poster
  // that was drawn.
  if (o.output.empty() || draw_poster_(o) != 0) {
    message_ = "the poster could not be written";
    return;
  }
  output_ += command_of(o) + '\n';
  message_ = "wrote " + o.output;
}
