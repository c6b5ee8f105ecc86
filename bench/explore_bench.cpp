// The atlas at 1920x1080 without a window, paced by the clock as the window paces it: a
// continuous zoom's frame rate, the time to the exact map after the last move, the attractor's
// first million points and its densifying rate; each beside render's way of drawing the same
// (the whole pane's map through the row pool, the whole budget's orbits in one call).
// Usage: velmorix_explore_bench [WIDTHxHEIGHT] [THREADS]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "explore/pace.h"
#include "fractal/map_row.h"
#include "fractal/row_pool.h"
#include "render/orbit_counts.h"

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

long resident_kb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

double reference_map_seconds(const Explorer& e, int threads) {
  const Layout& l = e.layout();
  const View& v = e.view();
  const Region r = shown_region(v, l.map.w, l.map.h);
  const MapFrame frame{v.formula, v.c, v.d, v.x0, v.y0, l.map.w, l.map.h, r.amin, r.amax, r.bmin, r.bmax};
  const auto start = Clock::now();
  RowPool pool(frame.height, frame.width, threads, [&frame](int row, std::uint8_t* out, const std::atomic<bool>& stop) {
    return compute_map_row(frame, row, out, stop);
  });
  for (int row = 0; row < frame.height; ++row) pool.row(row);
  return since(start);
}

// render's way: the same number of points in one call.
double render_points_rate(const Layout& l, std::int64_t total, int threads) {
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(l.attractor.w) * l.attractor.h, 0);
  const auto whole = Clock::now();
  OrbitPlan plan{Standard, -0.966918, 2.879879, 0.765145, 0.744728, 0.1, 0.1, -2, 2, -2, 2,
                 l.attractor.w, l.attractor.h, total, 4096};
  count_orbits(plan, 0, plan.orbits, threads, counts.data(), nullptr);
  return total / since(whole);
}

// Memory over a long session: zooms in and out, drags and pins, a thousand frames.
void long_session(Explorer& a, long& before_kb, long& after_kb) {
  const Layout& l = a.layout();
  before_kb = resident_kb();
  for (int i = 0; i < 1000; ++i) {
    const int x = l.map.x + 100 + (i * 37) % (l.map.w - 200), y = l.map.y + 100 + (i * 53) % (l.map.h - 200);
    if (i % 50 == 0) a.press(x, y), a.release(x, y);
    a.wheel(x, y, (i / 20) % 2 ? -1 : 1);
    a.press(x, y), a.pointer(x + 3, y + 4), a.pointer(x + 9, y + 2), a.release(x + 9, y + 2);
    a.frame({20000, 100000});
  }
  after_kb = resident_kb();
}

}  // namespace

int main(int argc, char** argv) {
  int w = 1920, h = 1080;
  if (argc > 1) std::sscanf(argv[1], "%dx%d", &w, &h);
  const int threads = argc > 2 ? std::atoi(argv[2]) : hardware_threads();
  Start start;
  start.view.c = 0.765145, start.view.d = 0.744728;
  Explorer e(start, w, h, threads);
  Pace pace;
  const Layout& l = e.layout();
  const int cx = l.map.x + l.map.w * 3 / 5, cy = l.map.y + l.map.h * 2 / 5;
  while (!e.at_rest()) measured(pace, e.frame(next_budget(pace, e.attractor_points() == 0, e.exact_share() == 1, e.attractor_full())));
  const double map_reference = reference_map_seconds(e, threads);

  // A continuous zoom: a wheel step every frame for three seconds.
  int frames = 0, blank = 0;
  double least_exact = 1;
  const auto zoom = Clock::now();
  double map_seconds = 0, attractor_seconds = 0, input_seconds = 0;
  auto last = Clock::now();
  for (; since(zoom) < 3; ++frames) {
    const auto input = Clock::now();
    const double frame_seconds = std::chrono::duration<double>(input - last).count();
    last = input;
    e.wheel(cx, cy, 1);
    input_seconds += since(input);
    const FrameTimes done = e.frame(next_budget(pace, e.attractor_points() == 0, e.exact_share() == 1, e.attractor_full()));
    measured(pace, done, frames ? frame_seconds : 0);
    map_seconds += done.map, attractor_seconds += done.attractor;
    blank += e.map_blank();
    least_exact = std::min(least_exact, e.exact_share());
  }
  const double zoom_seconds = since(zoom);
  const auto rest = Clock::now();
  while (e.exact_share() < 1) measured(pace, e.frame(next_budget(pace, false)));
  const double exact_after = since(rest);

  // A new point: the first million points, then the rest of its budget.
  e.pointer(l.map.x + l.map.w + 10, l.map.y + 10);  // off the map: the pane keeps its point
  Start chaotic = start;  // the Standard formula's offered constants, pinned by the pointer
  chaotic.view.amin = -0.966918 - 1e-3, chaotic.view.amax = -0.966918 + 1e-3;
  chaotic.view.bmin = 2.879879 - 1e-3, chaotic.view.bmax = 2.879879 + 1e-3;
  Explorer a(chaotic, w, h, threads);
  while (!a.at_rest()) measured(pace, a.frame(next_budget(pace, false)));
  const auto point = Clock::now();
  a.pointer(l.map.x + l.map.w / 2 + 37, l.map.y + l.map.h / 2 - 23);
  double first_million = 0;
  std::int64_t at_million = 0;
  while (!a.attractor_full()) {
    measured(pace, a.frame(next_budget(pace, a.attractor_points() == 0, a.exact_share() == 1, a.attractor_full())));
    if (first_million == 0 && a.attractor_points() >= 1'000'000) first_million = since(point), at_million = a.attractor_points();
  }
  const double densify_seconds = since(point) - first_million;
  const double densify_rate = (a.attractor_points() - at_million) / densify_seconds;
  const std::int64_t total = a.attractor_points();
  const double whole_rate = render_points_rate(l, total, threads);
  long before_kb = 0, after_kb = 0;
  long_session(a, before_kb, after_kb);

  std::printf("explore at %dx%d on %d threads (map pane %dx%d, attractor pane %dx%d)\n", w, h, threads, l.map.w,
              l.map.h, l.attractor.w, l.attractor.h);
  std::printf("reference: the whole pane's map through the row pool    %.3f s (%.1f M pixels/s)\n", map_reference,
              l.map.w * l.map.h / map_reference / 1e6);
  std::printf("continuous zoom: %d frames in %.2f s = %.1f frames/s, blank frames %d, least exact share %.0f%%\n",
              frames, zoom_seconds, frames / zoom_seconds, blank, 100 * least_exact);
  std::printf("  a frame: %.1f ms the input (the new view), %.1f ms the map, %.1f ms the attractor, %.1f ms the rest (the canvas)\n",
              1000 * input_seconds / frames, 1000 * map_seconds / frames, 1000 * attractor_seconds / frames,
              1000 * (zoom_seconds - input_seconds - map_seconds - attractor_seconds) / frames);
  std::printf("exact after the last move: %.3f s = %.2f x the whole map's time\n", exact_after, exact_after / map_reference);
  std::printf("attractor: first million points after %.1f ms; then %.2f G points/s until its %lld (render's one call: %.2f G points/s, ratio %.2f)\n",
              1000 * first_million, densify_rate / 1e9, static_cast<long long>(total), whole_rate / 1e9,
              densify_rate / whole_rate);
  std::printf("memory: %ld MB resident after the first frames, %ld MB after a thousand more of zooms, drags and pins\n",
              before_kb / 1024, after_kb / 1024);
  return 0;
}
