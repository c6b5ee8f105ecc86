// The atlas in a window of the back end's: its input fed to the session, each frame paced by
// the window's clock and shown whole; at rest it sleeps until input comes.
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "explore/explore_command.h"
#include "explore/pace.h"
#include "fractal/row_pool.h"
#include "host/host_window.h"

namespace {

// Translates a keyboard usage into a named key. False leaves `press` untouched, and key() then
// sends nothing, since characters arrive through text().
bool named_key(int usage, KeyPress& press) {
  switch (usage) {
    case hid::escape: press.key = Key::Esc; return true;
    case hid::backspace: press.key = Key::Backspace; return true;
    case hid::home: press.key = Key::Home; return true;
    case hid::up: press.key = Key::Up; return true;
    case hid::down: press.key = Key::Down; return true;
    case hid::left: press.key = Key::Left; return true;
    case hid::right: press.key = Key::Right; return true;
    case hid::f1: press.key = Key::F1; return true;
    default: return false;
  }
}

// The window's input for the session, in its pixels. The wheel and the fingers act where the
// pointer last was.
class SessionInput final : public WindowInput {
 public:
  SessionInput(Explorer& e, int x, int y) : e_(e), x_(x), y_(y) {}
  bool key(const HostKey& key, bool& text_follows) override {
    text_follows = true;  // characters come as text, named keys as keys
    KeyPress press;
    if (!ended() && named_key(key.usage, press)) e_.key(press);
    return false;
  }
  void text(std::string_view utf8) override {
    // Every byte of a character outside ASCII is 128 or more in UTF-8, so such a character is
    // dropped whole. ended() is asked again for each byte, because a key may quit the session and
    // the rest must not reach it.
    for (char c : utf8)
      if (!ended() && static_cast<unsigned char>(c) < 128) e_.key({Key::Char, c});
  }
  void button(int bit, bool down) override {
    if (ended()) return;
    // Bit 1 needs both edges, since the explorer tells a click from a drag on release; bit 2 acts
    // when it goes down.
    if (bit == 1 && down) e_.press(x_, y_);
    if (bit == 1 && !down) e_.release(x_, y_);
    if (bit == 2 && down) e_.right_click(x_, y_);
  }
  void pointer(int x, int y) override {
    // known_ lets the first report through even when it equals the place the constructor was
    // given, which was only assumed.
    if (known_ && x == x_ && y == y_) return;  // a button's place, where the pointer already is
    known_ = true, x_ = x, y_ = y;
    if (!ended()) e_.pointer(x, y);
  }
  void wheel(double steps) override {
    if (!ended()) e_.wheel(x_, y_, steps);
  }
  void pinch(double factor) override {
    if (!ended()) e_.pinch(x_, y_, factor);
  }
  void came() override { came_ = true; }
  void close() override { closed_ = true; }

  bool ended() const { return closed_ || e_.quit(); }
  // Reads the mark and clears it, so input wakes the loop for one frame and not for each one
  // after.
  bool take_came() { return std::exchange(came_, false); }

 private:
  Explorer& e_;
  int x_, y_;
  bool known_ = false, came_ = false, closed_ = false;
};

// The canvas into the window's frame, all of it anew when the window lost it.
class Shown {
 public:
  explicit Shown(HostWindow& w) : window_(w) {}
  void show(const Canvas* fresh, const Canvas& c) {
    bool whole = first_;
    if (!window_.prepare(whole)) return;
    std::uint32_t* pixels = nullptr;
    if (fresh || whole) pixels = window_.frame({c.width, c.height});
    if (!pixels) return;
    // Packs three bytes under a full top byte: 1, 2, 3 becomes 0xFF010203.
    if (fresh)
      for (std::size_t i = 0, n = static_cast<std::size_t>(c.width) * c.height; i < n; ++i)
        pixels[i] = 0xFF000000u | c.rgb[3 * i] << 16 | c.rgb[3 * i + 1] << 8 | c.rgb[3 * i + 2];
    const Size room = window_.drawing_size();
    // The rectangle is cut to the drawing size, which may be smaller than the canvas.
    if (whole)
      window_.present_whole({0, 0, std::min(c.width, room.width), std::min(c.height, room.height)});
    else
      window_.present(fresh ? std::vector<ScreenRect>{{0, 0, c.width, c.height}} : std::vector<ScreenRect>{});
    first_ = false;
  }

 private:
  HostWindow& window_;
  bool first_ = true;
};

// The running second of the statistics: when it began, the frames in it and the attractor points
// at its start. A negative `since` means that no second has begun.
struct Stats {
  double since = -1;
  int frames = 0;
  std::int64_t points = 0;
};

void report(Stats& s, const Explorer& e, bool on, double now) {
  if (s.since < 0) s.since = now, s.points = e.attractor_points();
  if (now - s.since < 1000) return;
  const std::int64_t points = e.attractor_points();
  // The attractor's count starts again with each new point. If it fell from 5,000,000 to
  // 2,000,000, the 2,000,000 is printed and not a negative difference.
  if (on)
    std::fprintf(stderr, "frames=%d exact=%.0f%% points=%lld\n", s.frames, 100 * e.exact_share(),
                 static_cast<long long>(points >= s.points ? points - s.points : points));
  // The second is closed even when nothing is printed.
  s = {now, 0, points};
}

Budget budget(const Pace& pace, const Explorer& e) {
  return next_budget(pace, e.attractor_points() == 0, e.exact_share() == 1, e.attractor_full());
}

// Runs the session until the user quits or the window ends. Each turn waits, takes the input and
// then either computes and shows a frame or, at rest with no input, only repairs the window.
int serve(const ExploreOptions& o, HostWindow& window, Size size) {
  window.set_title("VELMORIX explore");
  Explorer explorer(o.start, size.width, size.height, o.threads > 0 ? o.threads : hardware_threads());
  // Until the pointer is known the wheel acts near the middle of the map, which fills the left
  // half of a wide window: 320, 360 at 1280x720.
  SessionInput input(explorer, size.width / 4, size.height / 2);
  Shown shown(window);
  Pace pace;
  Stats stats;
  bool drawn = false;
  double last_frame = window.now_ms();
  while (!input.ended()) {
    // `drawn` makes sure that a first frame is computed before the loop may sleep.
    const bool resting = explorer.at_rest() && drawn;
    // At rest nothing is computed: wait for input, waking each second for the stats.
    window.wait(resting ? 1000 : 0);
    window.handle_input(input);
    // Asked again after the input, which may have closed the session, so no frame is computed for
    // it.
    if (input.ended() || window.end_asked()) break;
    const bool came = input.take_came();
    if (!resting || came) {
      drawn = true;
      const FrameTimes done = explorer.frame(budget(pace, explorer));
      shown.show(&explorer.canvas(), explorer.canvas());
      const double now = window.now_ms();
      // After a rest the time since the last frame is mostly sleep, so 0 is passed in place of a
      // duration that would look like a very slow frame.
      measured(pace, done, resting ? 0 : (now - last_frame) / 1000);
      last_frame = now;
      ++stats.frames;
    } else {
      shown.show(nullptr, explorer.canvas());  // only where the window lost its picture
    }
    const std::string out = explorer.take_output();
    if (!out.empty()) std::fputs(out.c_str(), stdout), std::fflush(stdout);
    report(stats, explorer, o.stats, window.now_ms());
  }
  return 0;
}

}  // namespace

int run_explore_window(const ExploreOptions& o, OpenWindow open_window) {
  std::string error;
  std::unique_ptr<HostWindow> window = open_window(o.width, o.height, error);
  if (!window) {
    std::fprintf(stderr, "velmorix explore: no window (%s); --headless runs without one\n", error.c_str());
    return 2;
  }
  bool whole = true;
  Size size{o.width, o.height};
  // The window is asked for its size only when none was given.
  if (size.width == 0 && window->prepare(whole)) size = window->drawing_size();
  // Also catches the 0 x 0 left when prepare fails, so the explorer gets a usable canvas.
  if (size.width < 64 || size.height < 64) size = {1280, 720};
  return serve(o, *window, size);
}
