#include "render/orbit_counts.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <thread>

#include "fractal/maths_core.h"

namespace {

// Orbits stepped together: the vector core's passes, and the unit of work of a thread.
constexpr int batch_orbits = 32;
constexpr int steps_between_reports = 4096;

std::uint64_t mixed(std::uint64_t v) {  // splitmix64's finaliser
  v += 0x9E3779B97F4A7C15ull;
  v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
  v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
  return v ^ (v >> 31);
}

// Within a millionth of the start point: the orbits part within a few dozen steps, long before
// they are drawn, and stay on the picture's attractor.
double nudge(std::uint64_t key) { return (static_cast<double>(mixed(key) >> 11) / 9007199254740992.0 - 0.5) * 1e-6; }

void start_point(const OrbitPlan& plan, int orbit, double& x, double& y) {
  x = plan.x0;
  y = plan.y0;
  if (orbit == 0) return;  // the screen's own orbit
  x += nudge(2 * static_cast<std::uint64_t>(orbit));
  y += nudge(2 * static_cast<std::uint64_t>(orbit) + 1);
}

struct Grid {
  double xmin, ymin, sx, sy;
  int width, height;
  std::uint32_t* counts;

  // The screen's rule: truncated toward zero, and only what lies in (-1, size).
  void visit(double x, double y) const {
    const double tx = (x - xmin) * sx, ty = (y - ymin) * sy;
    if (!(tx > -1.0 && tx < width) || !(ty > -1.0 && ty < height)) return;
    const std::size_t cell = static_cast<std::size_t>(static_cast<int>(ty)) * width + static_cast<int>(tx);
    std::atomic_ref<std::uint32_t> count(counts[cell]);
    if (count.fetch_add(1, std::memory_order_relaxed) == std::numeric_limits<std::uint32_t>::max())
      count.store(std::numeric_limits<std::uint32_t>::max(), std::memory_order_relaxed);  // no wrap past the top
  }
};

void run_batch(const OrbitPlan& plan, const Grid& grid, int first, int count, void (*progress)(std::int64_t)) {
  double x[batch_orbits], y[batch_orbits];
  std::int64_t length[batch_orbits];
  for (int i = 0; i < count; ++i) {
    start_point(plan, first + i, x[i], y[i]);
    length[i] = orbit_points(plan, first + i);
  }
  const std::int64_t longest = length[0], shortest = length[count - 1];  // they differ by one at most
  const auto step = maths.orbits_step;
  std::int64_t reported = 0;
  for (std::int64_t s = 0; s < longest; ++s) {
    if (s >= unplotted_steps) {
      const int drawn = s < shortest ? count : static_cast<int>(std::count_if(length, length + count, [s](std::int64_t l) { return s < l; }));
      for (int i = 0; i < drawn; ++i) grid.visit(x[i], y[i]);
    }
    if (s + 1 < longest) step(plan.formula, plan.a, plan.b, plan.c, plan.d, x, y, count);
    if (progress && s - reported == steps_between_reports) {
      progress((s - reported) * count);
      reported = s;
    }
  }
  if (progress) progress((longest - reported) * count);
}

}  // namespace

std::int64_t orbit_points(const OrbitPlan& plan, int orbit) {
  return plan.points / plan.orbits + (orbit < plan.points % plan.orbits ? 1 : 0);
}

void share_orbits(const OrbitPlan& plan, int share, int shares, int& first, int& last) {
  first = static_cast<int>(static_cast<std::int64_t>(plan.orbits) * (share - 1) / shares);
  last = static_cast<int>(static_cast<std::int64_t>(plan.orbits) * share / shares);
}

void count_orbits(const OrbitPlan& plan, int first, int last, int threads, std::uint32_t* counts,
                  void (*progress)(std::int64_t steps)) {
  const Grid grid{plan.xmin, plan.ymin, plan.width / (plan.xmax - plan.xmin), plan.height / (plan.ymax - plan.ymin),
                  plan.width, plan.height, counts};
  std::atomic<int> next{first};
  auto work = [&] {
    for (;;) {
      const int batch = next.fetch_add(batch_orbits);
      if (batch >= last) return;
      run_batch(plan, grid, batch, std::min(batch_orbits, last - batch), progress);
    }
  };
  const int batches = (last - first + batch_orbits - 1) / batch_orbits;
  std::vector<std::thread> workers;
  for (int t = 1; t < std::min(threads, batches); ++t) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
}
