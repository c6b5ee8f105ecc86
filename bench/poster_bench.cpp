// Posters (velmorix render): the attractor's counting on all cores and on one against the plain
// single-orbit loop with the C library's sine, the map's rows on all cores against one, the
// smooth look end to end (counting and writing), and the peak resident memory of the program
// drawing large posters, each measured in the same run.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "fractal/map_row.h"
#include "fractal/maths_core.h"
#include "fractal/row_pool.h"
#include "render/orbit_counts.h"

namespace {

using Clock = std::chrono::steady_clock;
double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

constexpr int poster_width = 3840, poster_height = 2160;

// Standard's offer, its window widened to 16:9 as render widens it.
ImageParameters poster_picture() {
  // This fills the global image as well, and only the copy p gets the wider window, so image
  // itself keeps x from -1.8 to 1.8.
  default_standard();
  ImageParameters p = image;
  // The width grows from 3.6 to 4.8, by 4/3, which is 16:9 over 4:3; y keeps its height of 3.0.
  p.xmin = -2.4;
  p.xmax = 2.4;
  return p;
}

OrbitPlan poster_plan(std::int64_t points) {
  const ImageParameters p = poster_picture();
  // The values go in by position, so their order must follow OrbitPlan's members; a swapped pair
  // of doubles would still compile.
  return {p.formula, p.a, p.b, p.c, p.d, p.x0, p.y0, p.xmin, p.xmax, p.ymin, p.ymax, poster_width, poster_height,
          points, 4096};
}

// Figures of this run, for the summary.
double plain_rate = 0, all_rate = 0, one_rate = 0, map_all_rate = 0, map_one_rate = 0;

constexpr long plain_steps = 20000000;

// The rate uses the helper's own clock, which starts after its 8,294,400-byte screen is allocated,
// so the benchmark's printed time is a little longer than the one behind plain_rate.
void plain_loop(benchmark::State& state) {
  const ImageParameters p = poster_picture();
  double best = 1e9;
  for (auto _ : state) best = std::min(best, plain_attractor_seconds(p, poster_width, poster_height, plain_steps));
  plain_rate = plain_steps / best;
  state.counters["plain_steps_per_s"] = plain_rate;
}

// The two arguments are the thread count and the number of points. The thread count also picks the
// figure to store: 1 sets one_rate, more sets all_rate. With a single hardware thread both
// registrations set one_rate and all_rate stays 0, so the summary leaves out the lines that need
// it.
void attractor_poster(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const std::int64_t points = state.range(1);
  const OrbitPlan plan = poster_plan(points);
  std::vector<std::uint32_t> counts(std::size_t(poster_width) * poster_height);
  double best = 1e9;
  for (auto _ : state) {
    // Each iteration starts from an empty grid, and the clearing stays ahead of the clock so that
    // it is not part of the rate.
    std::fill(counts.begin(), counts.end(), 0);
    const auto start = Clock::now();
    count_orbits(plan, 0, plan.orbits, threads, counts.data(), nullptr);
    best = std::min(best, seconds_since(start));
    benchmark::DoNotOptimize(counts.data());
  }
  const double rate = points / best;
  (threads == 1 ? one_rate : all_rate) = rate;
  state.SetLabel(std::string(maths.name) + ", " + std::to_string(threads) + " threads");
  state.counters["points_per_s"] = rate;
  // plain_rate is still 0 when a filter left the plain loop out; the ratio is then omitted instead
  // of being divided by zero.
  if (plain_rate > 0) state.counters[threads == 1 ? "one_thread_vs_plain" : "poster_vs_plain"] = rate / plain_rate;
}

void map_poster(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  // Only the first seven members are given; the rest, the window in a and b among them, keep
  // MapFrame's defaults.
  const MapFrame frame{Gamma, 1.0, 1.0, 0.1, 0.1, poster_width, poster_height};
  // One row is enough: each row taken overwrites the last, so the copy is timed without holding a
  // whole poster.
  std::vector<std::uint8_t> row(poster_width);
  double best = 1e9;
  for (auto _ : state) {
    const auto start = Clock::now();
    // As the poster takes them: the pool computes, this thread takes the rows in order.
    RowPool pool(poster_height, poster_width, threads, [&](int r, std::uint8_t* out, const std::atomic<bool>& stop) {
      // The workers read frame by reference, which is sound because frame is declared outside the
      // loop and outlives each pool.
      return compute_map_row(frame, r, out, stop);
    });
    for (int r = 0; r < poster_height; ++r) std::copy_n(pool.row(r), poster_width, row.begin());
    // The clock has covered the pool's construction, but not its destruction, which comes at the
    // end of the loop body.
    best = std::min(best, seconds_since(start));
    benchmark::DoNotOptimize(row.data());
  }
  const double rate = double(poster_width) * poster_height / best;
  (threads == 1 ? map_one_rate : map_all_rate) = rate;
  state.SetLabel(std::string(maths.name) + ", Gamma, " + std::to_string(threads) + " threads");
  state.counters["pixels_per_s"] = rate;
  // The one-thread run is registered first so that its rate is here to divide by. Twelve times
  // that rate on 16 threads gives a per_core of 0.75.
  if (threads > 1 && map_one_rate > 0) {
    state.counters["all_cores_vs_one"] = rate / map_one_rate;
    state.counters["per_core"] = rate / map_one_rate / threads;
  }
}

// The program as a child, its peak resident set in MB (or -1 where it failed) and its seconds.
// The child's peak counts the pages it had from this process before its exec, so these run
// first, while this process is small: `inherited_mb` bounds what they add.
struct ChildRun {
  // These defaults are the failure result: run_child returns an empty ChildRun, and callers test
  // for resident_mb below 0. The summary asks for more than 0, which also passes over a child that
  // never ran.
  double resident_mb = -1, seconds = 0, inherited_mb = 0;
};

// Runs args[0] with the rest as its arguments and waits for it to end. execv does not search PATH,
// so args[0] has to be a path, absolute or relative to the working directory. A failed fork, a
// failed exec, a signal and a non-zero exit all come back as the same empty result.
ChildRun run_child(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // execv wants pointers to non-const char but leaves the strings alone. The pointers belong to
  // args, which must stay unchanged until the child has started.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  rusage self{};
  // Taken before the fork, this is the parent's own peak so far, the most that the child's peak
  // can owe to it.
  getrusage(RUSAGE_SELF, &self);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    execv(argv[0], argv.data());
    // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent,
    // which could otherwise print the parent's pending output twice. The 127 reaches the parent as
    // a failure.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child, whereas RUSAGE_CHILDREN would give the largest peak
  // of all children so far, and an earlier big poster would hide a later small one.
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  // The seconds run from before the fork to the child's end, so they include the program's
  // start-up.
  return {usage.ru_maxrss / 1024.0, seconds_since(start), self.ru_maxrss / 1024.0};  // ru_maxrss is in KiB
}

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmorix_poster_bench_XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real name afterwards. On failure
    // path stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

constexpr int big_side = 16384;
// 16384 x 16384 counts of 4 bytes are 1024 MB, so the limit of 1536 MB below leaves half as much
// again for everything else.
constexpr double counts_mb = double(big_side) * big_side * 4 / (1 << 20);
constexpr double attractor_limit_mb = 1.5 * 1024, map_limit_mb = 200;
ChildRun attractor_child, map_child;
const char* const map_size = "12000x9000";  // about 6 s on 15 cores; 20000x15000 stays as small

// 200 million points on 268,435,456 pixels is about 0.75 a pixel, which keeps the drawing short in
// a run that is about memory. The result stays in attractor_child for the summary, and dir takes
// the PNG with it on return.
void resident_attractor(benchmark::State& state) {
  TempDir dir;
  for (auto _ : state)
    attractor_child = run_child({VELMORIX_BINARY, "render", "--quiet", "--size=" + std::to_string(big_side) + "x" +
                                 std::to_string(big_side), "--points=200000000", "-o", (dir.path / "a.png").string()});
  if (attractor_child.resident_mb < 0) return state.SkipWithError("velmorix render failed");
  state.counters["resident_MB"] = attractor_child.resident_mb;
  state.counters["vs_counts"] = attractor_child.resident_mb / counts_mb;
  state.counters["inherited_MB"] = attractor_child.inherited_mb;
  state.counters["s"] = attractor_child.seconds;
}

void resident_map(benchmark::State& state) {
  TempDir dir;
  for (auto _ : state)
    map_child = run_child({VELMORIX_BINARY, "render", "--quiet", "--colours=map", "--formula=gamma",
                           std::string("--size=") + map_size, "-o", (dir.path / "m.png").string()});
  if (map_child.resident_mb < 0) return state.SkipWithError("velmorix render failed");
  state.counters["resident_MB"] = map_child.resident_mb;
  // 1 means exactly at the limit; 150 MB would give 0.75.
  state.counters["vs_200MB"] = map_child.resident_mb / map_limit_mb;
  state.counters["inherited_MB"] = map_child.inherited_mb;
  state.counters["s"] = map_child.seconds;
}

// The smooth look end to end, counting and writing the PNG: 16384x16384 in points a second
// (against the plain loop), and the 4K default against another build's (VELMORIX_REFERENCE_BINARY,
// e.g. main's), each run in turn, best of three.
constexpr double big_smooth_points = double(big_side) * big_side * 16;  // the smooth look's 16 a pixel
ChildRun big_smooth_child;
// Both hold 0 until measured and -1 after a failed run, so only a value above 0 is a time.
double smooth_4k_seconds = 0, smooth_4k_reference_seconds = 0;

void smooth_poster(benchmark::State& state) {
  TempDir dir;
  for (auto _ : state)
    big_smooth_child = run_child({VELMORIX_BINARY, "render", "--quiet", "--look=smooth", "--size=" +
                                  std::to_string(big_side) + "x" + std::to_string(big_side), "-o",
                                  (dir.path / "s.png").string()});
  if (big_smooth_child.resident_mb < 0) return state.SkipWithError("velmorix render failed");
  // No point count is passed to the child, so this rests on the program's default matching
  // big_smooth_points: 268,435,456 pixels x 16 = 4,294,967,296 points. If that default changes,
  // the constant must follow.
  state.counters["points_per_s"] = big_smooth_points / big_smooth_child.seconds;
  state.counters["s"] = big_smooth_child.seconds;
}

// Any one failed run makes the whole result -1. The three runs write to the same path.
double best_seconds(const std::string& binary, const std::filesystem::path& out) {
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const ChildRun child = run_child({binary, "render", "--quiet", "--look=smooth", "-o", out.string()});
    if (child.resident_mb < 0) return -1;
    best = std::min(best, child.seconds);
  }
  return best;
}

void smooth_4k(benchmark::State& state) {
  TempDir dir;
  const char* reference = std::getenv("VELMORIX_REFERENCE_BINARY");
  for (auto _ : state) {
    smooth_4k_seconds = best_seconds(VELMORIX_BINARY, dir.path / "a.png");
    // The variable may be unset or set to nothing; the null test has to come before the
    // dereference.
    if (reference && *reference) smooth_4k_reference_seconds = best_seconds(reference, dir.path / "b.png");
  }
  // Only this build's failure is reported as an error; a failed reference run just leaves the
  // ratio out.
  if (smooth_4k_seconds < 0) return state.SkipWithError("velmorix render failed");
  state.counters["s"] = smooth_4k_seconds;
  if (smooth_4k_reference_seconds > 0) state.counters["reference_vs_this"] = smooth_4k_reference_seconds / smooth_4k_seconds;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const int all = hardware_threads();
  // The children while this process is small, then the references before the figures that
  // give their ratios.
  benchmark::RegisterBenchmark("resident/attractor_16384x16384", resident_attractor)
      ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
  // The work is done in a child process, which this process's CPU time would miss, hence the real
  // time here and for the other children.
  benchmark::RegisterBenchmark((std::string("resident/map_") + map_size).c_str(), resident_map)
      ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
  benchmark::RegisterBenchmark("smooth_poster/16384x16384_end_to_end", smooth_poster)
      ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
  benchmark::RegisterBenchmark("smooth_poster/3840x2160_end_to_end", smooth_4k)
      ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
  // This has to stay ahead of the attractor posters, which read plain_rate while they run.
  benchmark::RegisterBenchmark("plain_single_orbit_loop", plain_loop)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("attractor_poster/one_thread", attractor_poster)
      ->Args({1, 400000000})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
  // Ten times the one-thread run's points, so that many threads still have a run long enough to
  // measure; the two are compared by rate, not by time.
  benchmark::RegisterBenchmark("attractor_poster/all_threads", attractor_poster)
      ->Args({all, 4000000000})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
  benchmark::RegisterBenchmark("map_poster/one_thread", map_poster)
      ->Args({1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
  benchmark::RegisterBenchmark("map_poster/all_threads", map_poster)
      ->Args({all})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("maths core: %s, %d hardware threads\n", maths.name, all);
  // A filter on the command line can leave any benchmark out, so each line is printed only when
  // the figures it divides were measured.
  if (plain_rate > 0) {
    std::printf("plain single-orbit std::sin loop: %.3g steps/s\n", plain_rate);
    if (all_rate > 0)
      std::printf("poster_vs_plain: %.1f (aim at least 100), %.3g points/s on %d threads\n", all_rate / plain_rate,
                  all_rate, all);
    if (one_rate > 0) std::printf("one_thread_vs_plain: %.1f, %.3g points/s\n", one_rate / plain_rate, one_rate);
    if (all_rate > 0 && one_rate > 0)
      std::printf("attractor all threads vs one: %.2f, %.2f a thread\n", all_rate / one_rate, all_rate / one_rate / all);
  }
  if (map_all_rate > 0 && map_one_rate > 0)
    std::printf("map all_cores_vs_one: %.2f on %d threads, %.2f a thread (aim at least 0.8); %.3g pixels/s\n",
                map_all_rate / map_one_rate, all, map_all_rate / map_one_rate / all, map_all_rate);
  // Writing the PNG and starting the program count here too. With a plain loop of 50 million
  // steps/s, the aim of 15 means 750 million points/s, or about 5.7 s for the poster.
  if (big_smooth_child.resident_mb > 0 && plain_rate > 0)
    std::printf("smooth %dx%d end to end: %.1f s, %.3g points/s, %.1f x the plain loop (aim at least 15); %.0f MB resident\n",
                big_side, big_side, big_smooth_child.seconds, big_smooth_points / big_smooth_child.seconds,
                big_smooth_points / big_smooth_child.seconds / plain_rate, big_smooth_child.resident_mb);
  if (smooth_4k_seconds > 0) {
    std::printf("smooth 3840x2160 default end to end: %.3f s", smooth_4k_seconds);
    if (smooth_4k_reference_seconds > 0)
      std::printf(", the reference build %.3f s: %.1f x faster (aim at least 3)", smooth_4k_reference_seconds,
                  smooth_4k_reference_seconds / smooth_4k_seconds);
    else
      std::printf(" (VELMORIX_REFERENCE_BINARY names no build to compare with)");
    std::printf("\n");
  }
  // Going over a limit shows only as OVER in the text; the exit status stays 0.
  if (attractor_child.resident_mb > 0)
    std::printf("attractor %dx%d resident_MB: %.0f, %.2f x the counts grid (%.0f MB), limit %.0f MB: %s (%.1f s; at most %.0f MB of it inherited)\n",
                big_side, big_side, attractor_child.resident_mb, attractor_child.resident_mb / counts_mb, counts_mb,
                attractor_limit_mb, attractor_child.resident_mb <= attractor_limit_mb ? "within" : "OVER",
                attractor_child.seconds, attractor_child.inherited_mb);
  if (map_child.resident_mb > 0)
    std::printf("map %s resident_MB: %.0f, %.2f x 200 MB: %s (%.1f s; at most %.0f MB of it inherited)\n", map_size,
                map_child.resident_mb, map_child.resident_mb / map_limit_mb,
                map_child.resident_mb <= map_limit_mb ? "within" : "OVER", map_child.seconds, map_child.inherited_mb);
}
