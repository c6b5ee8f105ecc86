#include "render/orbit_counts.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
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

// Where the visits of one thread go. Where memory allows, each thread counts into a 16-bit grid
// of its own, kept in its own caches, and adds 65536 at a time to the shared counts; else the
// shared grid is cut in bands of rows, each behind a lock, and a thread adds the visits it has
// gathered for a band a few thousand at a time. Either way no two threads fight over the
// cache lines of the picture's bright parts, and the sums are the same.
struct SharedCounts {
  std::uint32_t* counts;
  int width, height;
  bool own_grids;
  int shift, bands;  // rows of a band: 1 << shift
  std::unique_ptr<std::mutex[]> locks;
};

constexpr std::size_t own_grids_bytes = std::size_t{512} << 20;  // all threads' own grids at most
constexpr int visits_held = 2048;  // a band's visits a thread holds before it adds them
constexpr std::size_t cells_per_band = 1 << 17;
constexpr int most_bands = 256;
constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();

bool own_grids_fit(int width, int height, int threads) {
  return static_cast<std::size_t>(width) * height * threads * sizeof(std::uint16_t) <= own_grids_bytes;
}

SharedCounts shared_counts(std::uint32_t* counts, int width, int height, int threads) {
  SharedCounts shared{counts, width, height, own_grids_fit(width, height, threads), 0, 1, nullptr};
  if (shared.own_grids) return shared;
  while ((static_cast<std::size_t>(width) << shared.shift) < cells_per_band && (1 << shared.shift) < height)
    ++shared.shift;
  while (((height - 1) >> shared.shift) + 1 > most_bands) ++shared.shift;
  shared.bands = ((height - 1) >> shared.shift) + 1;
  shared.locks = std::make_unique<std::mutex[]>(shared.bands);
  return shared;
}

class Visits;
void add_grids(const SharedCounts& shared, const std::vector<std::unique_ptr<Visits>>& visits, std::size_t first,
               std::size_t last);

// Adds without wrapping past the largest count.
void add_shared(std::uint32_t& count, std::uint32_t n) {
  // The builtins, as the page's C++ library has no std::atomic_ref.
  if (__atomic_fetch_add(&count, n, __ATOMIC_RELAXED) > top - n) __atomic_store_n(&count, top, __ATOMIC_RELAXED);
}

class Visits {
 public:
  Visits(const OrbitPlan& plan, SharedCounts& shared)
      : shared_(shared),
        xmin_(plan.xmin),
        ymin_(plan.ymin),
        sx_(plan.width / (plan.xmax - plan.xmin)),
        sy_(plan.height / (plan.ymax - plan.ymin)) {
    if (shared.own_grids) {
      own_.assign(static_cast<std::size_t>(shared.width) * shared.height, 0);
    } else {
      held_.resize(static_cast<std::size_t>(shared.bands) * visits_held);
      fill_.assign(shared.bands, 0);
    }
  }
  // What a thread still holds, once its orbits are done: its bands' visits. Its own grid is
  // added by add_grids, once every thread is done.
  void finish() {
    for (int band = 0; band < static_cast<int>(fill_.size()); ++band) add_band(band);
  }
  using Own = std::uint16_t;  // a thread's own counts, added to the shared ones when they wrap
  static constexpr std::uint32_t own_limit = 1u << 16;
  const Own* own() const { return own_.data(); }

  // The cells of the points, by the screen's rule: truncated toward zero, and only what lies
  // in (-1, size). Their counts are fetched meanwhile, so that the step hides the wait.
  void locate(const double* x, const double* y, int count) {
    const double width = shared_.width, height = shared_.height;
    const std::size_t stride = shared_.width;
    const Own* own = own_.data();
    const bool own_grid = shared_.own_grids;
    int located = 0;  // a local: the stores into cell_ could otherwise be it
    for (int i = 0; i < count; ++i) {
      const double tx = (x[i] - xmin_) * sx_, ty = (y[i] - ymin_) * sy_;
      if (!(tx > -1.0 && tx < width && ty > -1.0 && ty < height)) continue;
      const std::size_t cell = static_cast<std::size_t>(static_cast<int>(ty)) * stride + static_cast<int>(tx);
      if (own_grid) __builtin_prefetch(own + cell, 1);
      cell_[located++] = cell;
    }
    located_ = located;
  }

  // One visit to each cell located.
  void count() {
    if (shared_.own_grids) {
      Own* own = own_.data();
      for (int i = 0; i < located_; ++i)
        if (++own[cell_[i]] == 0) add_shared(shared_.counts[cell_[i]], own_limit);
      return;
    }
    const std::size_t band_cells = static_cast<std::size_t>(shared_.width) << shared_.shift;
    for (int i = 0; i < located_; ++i) {
      const int band = static_cast<int>(cell_[i] / band_cells);
      int& fill = fill_[band];
      held_[static_cast<std::size_t>(band) * visits_held + fill] = static_cast<std::uint32_t>(cell_[i] - band * band_cells);
      if (++fill == visits_held) add_band(band);
    }
  }

 private:
  void add_band(int band) {
    const std::lock_guard<std::mutex> lock(shared_.locks[band]);
    std::uint32_t* counts = shared_.counts + (static_cast<std::size_t>(band) << shared_.shift) * shared_.width;
    const std::uint32_t* cell = held_.data() + static_cast<std::size_t>(band) * visits_held;
    for (int i = 0; i < fill_[band]; ++i) {
      std::uint32_t& count = counts[cell[i]];
      count += count != top;
    }
    fill_[band] = 0;
  }

  SharedCounts& shared_;
  const double xmin_, ymin_, sx_, sy_;
  std::vector<Own> own_;
  std::size_t cell_[batch_orbits];
  int located_ = 0;
  std::vector<std::uint32_t> held_;
  std::vector<int> fill_;
};

// Cells [first, last) of every thread's own grid into the shared counts.
void add_grids(const SharedCounts& shared, const std::vector<std::unique_ptr<Visits>>& visits, std::size_t first,
               std::size_t last) {
  for (std::size_t cell = first; cell < last; ++cell) {
    std::uint64_t sum = shared.counts[cell];
    for (const auto& v : visits) sum += v->own()[cell];
    shared.counts[cell] = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, top));
  }
}

// Runs work(0) here and work(1) to work(threads - 1) on threads of their own.
template <class Work>
void on_threads(int threads, Work work) {
  std::vector<std::thread> workers;
  for (int t = 1; t < threads; ++t) workers.emplace_back(work, t);
  work(0);
  for (std::thread& worker : workers) worker.join();
}

void run_batch(const OrbitPlan& plan, Visits& visits, int first, int count, void (*progress)(std::int64_t)) {
  double x[batch_orbits], y[batch_orbits];
  std::int64_t length[batch_orbits];
  for (int i = 0; i < count; ++i) {
    orbit_start(plan, first + i, x[i], y[i]);
    length[i] = orbit_points(plan, first + i);
  }
  const std::int64_t longest = length[0], shortest = length[count - 1];  // they differ by one at most
  const auto step = maths.orbits_step;
  std::int64_t reported = 0;
  for (std::int64_t s = 0; s < longest; ++s) {
    const bool drawn = s >= unplotted_steps;
    if (drawn) {
      // The longer orbits come first.
      visits.locate(x, y, s < shortest ? count : static_cast<int>(std::count_if(length, length + count, [s](std::int64_t l) { return s < l; })));
    }
    if (s + 1 < longest) step(plan.formula, plan.a, plan.b, plan.c, plan.d, x, y, count);
    if (drawn) visits.count();
    if (progress && s - reported == steps_between_reports) {
      progress((s - reported) * count);
      reported = s;
    }
  }
  if (progress) progress((longest - reported) * count);
}

}  // namespace

std::size_t counting_bytes(int width, int height, int threads) {
  if (own_grids_fit(width, height, threads)) return static_cast<std::size_t>(width) * height * threads * sizeof(std::uint16_t);
  return static_cast<std::size_t>(threads) * most_bands * visits_held * sizeof(std::uint32_t);
}

void orbit_start(const OrbitPlan& plan, int orbit, double& x, double& y) {
  x = plan.x0;
  y = plan.y0;
  if (orbit == 0) return;  // the screen's own orbit
  // Relative to a start point far out, where a millionth would be lost in its last bit.
  x += nudge(2 * static_cast<std::uint64_t>(orbit)) * std::max(1.0, std::fabs(plan.x0));
  y += nudge(2 * static_cast<std::uint64_t>(orbit) + 1) * std::max(1.0, std::fabs(plan.y0));
}

std::int64_t orbit_points(const OrbitPlan& plan, int orbit) {
  return plan.points / plan.orbits + (orbit < plan.points % plan.orbits ? 1 : 0);
}

void share_orbits(const OrbitPlan& plan, int share, int shares, int& first, int& last) {
  first = static_cast<int>(static_cast<std::int64_t>(plan.orbits) * (share - 1) / shares);
  last = static_cast<int>(static_cast<std::int64_t>(plan.orbits) * share / shares);
}

void count_orbits(const OrbitPlan& plan, int first, int last, int threads, std::uint32_t* counts,
                  void (*progress)(std::int64_t steps)) {
  const int batches = (last - first + batch_orbits - 1) / batch_orbits;
  const int workers_wanted = std::max(1, std::min(threads, batches));
  SharedCounts shared = shared_counts(counts, plan.width, plan.height, workers_wanted);
  std::atomic<int> next{first};
  std::vector<std::unique_ptr<Visits>> visits(workers_wanted);
  on_threads(workers_wanted, [&](int t) {
    visits[t] = std::make_unique<Visits>(plan, shared);  // made by its thread, in its memory
    for (;;) {
      const int batch = next.fetch_add(batch_orbits);
      if (batch >= last) break;
      run_batch(plan, *visits[t], batch, std::min(batch_orbits, last - batch), progress);
    }
    visits[t]->finish();
  });
  if (!shared.own_grids) return;
  const std::size_t cells = static_cast<std::size_t>(plan.width) * plan.height;
  on_threads(workers_wanted, [&](int t) {
    add_grids(shared, visits, cells * t / workers_wanted, cells * (t + 1) / workers_wanted);
  });
}
