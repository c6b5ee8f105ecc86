// The atlas without a window: a script of events on virtual time, and dumps of the frames.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "explore/events.h"
#include "explore/explore_command.h"
#include "fractal/row_pool.h"
#include "render/png_file.h"
#include "render/poster.h"

namespace {

constexpr int frames_a_second = 30;
// The machine a script assumes, whatever it runs on: a frame's work is fixed, so its frames
// are the same everywhere.
constexpr std::int64_t map_pixels_a_second = 8'000'000;
// Divided by the 30 frames of a second this allows 8,000,000 attractor points a frame, and the
// map's rate 266,666 pixels.
constexpr std::int64_t attractor_points_a_second = 240'000'000;
constexpr int drag_steps = 8, pinch_steps = 8;

// Plays events one at a time on an Explorer that the caller owns, and keeps the dump number, the
// frame counts and the message of a failed dump between them.
struct Run {
  const ExploreOptions& o;
  Explorer& explorer;
  int dumps = 0, frames_this_second = 0, frames = 0;
  std::int64_t points_at_second = 0;
  std::string error;

  void frame() {
    explorer.frame({map_pixels_a_second / frames_a_second, attractor_points_a_second / frames_a_second});
    const std::string out = explorer.take_output();
    if (!out.empty()) std::fputs(out.c_str(), stdout);
    ++frames, ++frames_this_second;
    if (o.stats && frames_this_second == frames_a_second) {
      std::fprintf(stderr, "frames=%d exact=%.0f%% points=%lld\n", frames_this_second, 100 * explorer.exact_share(),
                   static_cast<long long>(explorer.attractor_points() - points_at_second));
      frames_this_second = 0;
    }
    // Holds just after a full second was reported, so the next report counts from here.
    if (frames_this_second == 0) points_at_second = explorer.attractor_points();
  }

  bool dump() {
    if (o.dump.empty()) return true;
    char name[16];
    // The number rises before use, so the first dump is 0001.
    std::snprintf(name, sizeof name, "%04d", ++dumps);
    const std::string base = o.dump + "/" + name;
    struct stat s;
    // Both names are tested before either file is written, so a clash leaves no half of a pair
    // behind.
    if (::stat((base + ".png").c_str(), &s) == 0 || ::stat((base + ".txt").c_str(), &s) == 0) {
      error = "velmorix explore: " + base + ".png or .txt exists already, and dumps write over nothing";
      return false;
    }
    const Canvas& c = explorer.canvas();
    PngHeader header;
    header.width = c.width, header.height = c.height, header.kind = PngKind::Rgb8;
    PngFile png;
    if (!png.open(base + ".png", header, error)) return false;
    for (int y = 0; y < c.height; ++y)
      if (!png.write_row(c.rgb.data() + static_cast<std::size_t>(y) * c.width * 3, error)) return false;
    if (!png.commit(error)) return false;
    std::ofstream txt(base + ".txt", std::ios::binary);  // the same bytes on Windows
    txt << explorer.describe();
    // Flushing here brings a buffered write error to light while it can still be reported.
    if (!txt.flush()) error = "velmorix explore: cannot write " + base + ".txt";
    return error.empty();
  }

  // Carries out one event and draws the frames it takes; false comes from a failed dump alone.
  // Cases that break share the single frame at the end, while wheel, pinch and idle draw their own
  // and return.
  bool play(const Event& e) {
    const double* v = e.v;
    const int x = static_cast<int>(v[0]), y = static_cast<int>(v[1]);
    switch (e.kind) {
      case EventKind::Move: explorer.pointer(x, y); break;
      case EventKind::Click: explorer.press(x, y); explorer.release(x, y); break;
      case EventKind::RightClick: explorer.right_click(x, y); break;
      case EventKind::Drag:
        explorer.press(x, y);
        // The pointer moves in eight equal steps with a frame after each: a drag from x = 0 to x =
        // 80 passes 10, 20 and so on up to 80. The release comes after the last step, so the
        // explorer still sees the drag in progress.
        for (int i = 1; i <= drag_steps; ++i) {
          explorer.pointer(static_cast<int>(std::lround(v[0] + (v[2] - v[0]) * i / drag_steps)),
                           static_cast<int>(std::lround(v[1] + (v[3] - v[1]) * i / drag_steps)));
          frame();
        }
        explorer.release(static_cast<int>(v[2]), static_cast<int>(v[3]));
        break;
      case EventKind::Wheel:
        // One whole step a frame: -3 gives three steps of -1, 2.7 gives two steps, and 0 draws no
        // frame.
        for (int i = 0; i < static_cast<int>(std::fabs(v[2])); ++i) {
          explorer.wheel(x, y, v[2] > 0 ? 1 : -1);
          frame();
        }
        return true;
      case EventKind::Pinch:
        for (int i = 0; i < pinch_steps; ++i) {
          // Each step zooms by the eighth root, so the product of all eight is the factor asked
          // for: 2 becomes about 1.0905 a step.
          explorer.pinch(x, y, std::pow(v[2], 1.0 / pinch_steps));
          frame();
        }
        return true;
      case EventKind::Idle: {
        // 1000 ms make 30 frames and 100 ms make 3; below about 17 ms the count rounds to 0.
        const long frames = std::lround(v[0] * frames_a_second / 1000);
        for (long i = 0; i < frames; ++i) {
          // With --stats the frames are really run, so that a line still appears for each 30 of
          // them.
          if (explorer.at_rest() && !o.stats) {  // the rest would repeat this frame: only time passes
            explorer.pass_frames(static_cast<int>(std::min<long>(frames - i, 1 << 30)));
            break;
          }
          frame();
        }
        return true;
      }
      case EventKind::Dump: return dump();
      case EventKind::Press: explorer.key(e.key); break;
    }
    frame();
    return true;
  }
};

int draw_poster_file(const PosterOptions& o) { return is_map(o) ? draw_map_poster(o) : draw_attractor_poster(o); }

}  // namespace

int run_explore_headless(const ExploreOptions& o) {
  std::vector<Event> events;
  std::string error;
  // The whole script is read before anything runs, so a mistake near its end leaves no dumps from
  // its beginning.
  if (!parse_events(o.events, events, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return explore_bad_input;
  }
  struct stat s;
  if (!o.dump.empty() && (::stat(o.dump.c_str(), &s) != 0 || !S_ISDIR(s.st_mode))) {
    std::fprintf(stderr, "velmorix explore: --dump=%s is no folder\n", o.dump.c_str());
    return explore_bad_input;
  }
  Explorer explorer(o.start, o.width, o.height, o.threads > 0 ? o.threads : hardware_threads());
  Run run{o, explorer, 0, 0, 0, 0, {}};
  // Draws once before the first event, so a script that opens with <dump> has a picture to write.
  run.frame();
  for (const Event& e : events) {
    if (!run.play(e)) {
      std::fprintf(stderr, "%s\n", run.error.c_str());
      // 4 marks a dump that failed, apart from the 2 given for bad input.
      return 4;
    }
    if (explorer.quit()) break;
  }
  return 0;
}

int explore_main(const std::vector<std::string>& args, OpenWindow open_window) {
  ExploreOptions o;
  std::string error;
  if (!parse_explore_options(args, o, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return explore_bad_input;
  }
  if (o.help) {
    std::fputs(explore_usage(), stdout);
    return 0;
  }
  // Set after parsing, because parse_explore_options begins by resetting all the options.
  o.start.draw_poster = draw_poster_file;
  if (o.headless) return run_explore_headless(o);
  if (!open_window) {
    std::fprintf(stderr, "velmorix explore: this build has no window; use --headless\n");
    return explore_bad_input;
  }
  return run_explore_window(o, open_window);
}
