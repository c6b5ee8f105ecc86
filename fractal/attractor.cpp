#include "fractal/attractor.h"

#include <algorithm>

#include "fractal/image_parameters.h"
#include "fractal/run_flags.h"
#include "gif/save.h"
#include "graphics/text.h"
#include "graphics/video_state.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/timer.h"
#include "platform/video.h"

AttractorHooks attractor_hooks;

namespace {

// The pixel a point falls on, truncated toward zero; false when it lies off the screen,
// however far (the comparison is made before any conversion).
inline bool screen_cell(double position, double scale, int size, std::int16_t& cell) {
  double t = position * scale;
  if (!(t > -1.0 && t < size)) return false;
  cell = static_cast<std::int16_t>(t);
  return true;
}

// The loop's read-modify-write: the next shade from a table, and the window's address kept
// until the pixel lies in another bank.
class Plotter {
 public:
  Plotter() : banked_(video.mode != 0x13), window_(vga_window()) {
    for (int v = 0; v < 256; ++v) shade_[v] = next_shade(image.background, static_cast<std::uint8_t>(v));
  }

  // The common case inline: mode 13h, or a pixel in the bank the window shows.
  void plot(std::int16_t col, std::int16_t row) {
    std::int32_t linear = video.row_start[row] + col;
    if (banked_) {
      std::int16_t bank = bank_of(linear);
      if (bank != video.current_bank) move_window(col, row);
      linear = offset_in_bank(linear, bank);
    }
    std::uint8_t& pixel = window_[linear];
    pixel = shade_[pixel];
  }

 private:
  [[gnu::noinline, gnu::cold]] void move_window(std::int16_t col, std::int16_t row) {
    pixel_address(col, row);  // positions the windows
    window_ = vga_window();
  }

  bool banked_;
  std::uint8_t* window_;
  std::uint8_t shade_[256];
};

// Key tests skipped at a time once the back end has said no: few enough for a prompt answer.
constexpr long quiet_span = 256;

// What every step of one picture shares. Copied into locals, not read from the records: a
// store into the screen could otherwise be any of them.
struct Orbit {
  Point (*step)(std::int16_t formula, double a, double b, double c, double d, double x, double y);
  std::int16_t formula;
  double a, b, c, d, xmin, ymin, sx, sy;
  int width, height;
  bool automatic;
};

Orbit current_orbit() {
  const ImageParameters& p = image;
  return {maths.step, p.formula, p.a, p.b, p.c, p.d, p.xmin, p.ymin, video.width / (p.xmax - p.xmin),
          video.height / (p.ymax - p.ymin), video.width, video.height, automatic_mode != 0};
}

// Where an orbit has got to.
struct Progress {
  double x, y;
  std::int32_t iteration_counter;
  std::int64_t computed;  // formula steps
};

// One pass of the loop: the cell of the point before the step (found first, so that only the
// new point outlives the call), the step, the plot. False when the automatic limit comes first.
[[gnu::always_inline]] inline bool orbit_pass(const Orbit& o, Progress& at, Plotter& plotter) {
  if (at.iteration_counter < plotting_starts) ++at.iteration_counter;
  if (o.automatic && ++at.iteration_counter == automatic_limit) return false;
  // Zero where it is off the screen, where GCC under ThreadSanitizer cannot see that it is
  // never read.
  std::int16_t col = 0, row = 0;
  bool on_screen = screen_cell(at.x - o.xmin, o.sx, o.width, col) && screen_cell(at.y - o.ymin, o.sy, o.height, row);
  Point next = o.step(o.formula, o.a, o.b, o.c, o.d, at.x, at.y);
  ++at.computed;
  at.x = next.x;
  at.y = next.y;
  if (on_screen && at.iteration_counter >= plotting_starts) plotter.plot(col, row);
  return true;
}

// The key tests to skip after one that said no. Never more than the passes left: every test
// skipped must be one the loop would make.
long quiet_tests(const Orbit& o, const Progress& at) {
  if (!o.automatic) return kb_quiet_tests(quiet_span);
  if (at.iteration_counter >= plotting_starts)
    return kb_quiet_tests(std::min<long>(quiet_span, automatic_limit - 1 - at.iteration_counter));
  return 0;
}

#ifndef __EMSCRIPTEN__
// Steps the orbit until a key is waiting or, in automatic mode, the limit is reached.
// Returns whether a key ended it; counts the formula steps computed.
bool iterate(std::int64_t& steps) {
  const Orbit o = current_orbit();
  Progress at{image.x0, image.y0, 0, 0};
  Plotter plotter;
  long quiet = 0;  // key tests that need not ask the back end
  for (;;) {
    if (!orbit_pass(o, at, plotter)) break;
    if (quiet > 0) {
      --quiet;
      continue;
    }
    if (kb_hit()) {
      steps += at.computed;
      return true;
    }
    quiet = quiet_tests(o, at);
  }
  steps += at.computed;
  return false;
}
#else
// The page's loop, with the same steps, plots and key tests. The steps between two key tests
// run in a function of their own that never yields, so that the page's unwinding leaves it
// uninstrumented (ASYNCIFY_REMOVE in browser/CMakeLists.txt) and the step is a plain call.
// `quiet` steps whose key tests are skipped, then the one whose test is made; false when the
// automatic limit comes first.
[[gnu::noinline]] bool page_steps(const Orbit& orbit, Progress& progress, Plotter& kept, long quiet) {
  const Orbit o = orbit;
  Progress at = progress;
  Plotter plotter = kept;  // a local, which no store into the screen can be
  bool more = true;
  for (;;) {
    if (!orbit_pass(o, at, plotter)) {
      more = false;
      break;
    }
    if (quiet == 0) break;
    --quiet;
  }
  progress = at;
  kept = plotter;
  return more;
}

bool iterate(std::int64_t& steps) {
  const Orbit o = current_orbit();
  Progress at{image.x0, image.y0, 0, 0};
  Plotter plotter;
  long quiet = 0;
  bool key = false;
  while (page_steps(o, at, plotter, quiet)) {
    if (kb_hit()) {
      key = true;
      break;
    }
    quiet = quiet_tests(o, at);
  }
  steps += at.computed;
  return key;
}
#endif

// Reads the key that ended the loop and every key behind it; the last one decides.
int drain_keys(bool key_ended) {
  int last = -1;
  if (key_ended) last = kb_read();
  while (kb_hit()) last = kb_read();
  return last;
}

void close_automatic(int key) {
  if (key == key_esc) {
    set_video_mode(3);
    if (attractor_hooks.exit_program) attractor_hooks.exit_program();
    program_exit(0);
  }
  if (key == key_backspace && attractor_hooks.show_parameters) attractor_hooks.show_parameters();
}

}  // namespace

std::uint8_t next_shade(std::int16_t background, std::uint8_t v) {
  if (background == Black) return v < 5 ? 5 : v < 75 ? v + 1 : v;
  if (background == LightGrey) return v > 70 ? 70 : v >= 2 ? v - 1 : v;
  return v;
}

void accumulate_pixel(std::int16_t col, std::int16_t row) {
  std::uint8_t* pixel = pixel_address(col, row);
  *pixel = next_shade(image.background, *pixel);
}

void render_attractor() {
  fill_screen(static_cast<std::uint8_t>(image.background));
  std::int64_t steps = 0;
  double started = host_seconds();
  bool key_ended = iterate(steps);
  if (stats_wanted()) stats_report("attractor", video.mode, steps, host_seconds() - started);
  int key = drain_keys(key_ended);
  if (automatic_mode) {
    close_automatic(key);
    return;
  }
  corner_label(1);
  if (kb_read() != key_tab) return;  // the label stays with the picture
  corner_label(3);                   // so that the file holds no label
  save_image();
  show_save_result();
}
