// The exponent map's pixels a second in 13h and 107h, on one thread and on all, on each maths
// core the processor has, against a plain scalar loop with the C library's sin and log on one
// thread, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "fractal/image_parameters.h"
#include "fractal/map_row.h"
#include "fractal/maths_core.h"
#include "fractal/row_pool.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Mode {
  const char* name;
  int width, height;
  int rows;  // measured rows, spread evenly down the screen, so that a run stays short
};
// Whole rounds of rows for all threads, so that no thread idles at the end of a short run.
// Several rounds, so that starting the threads and the last round's stragglers weigh little:
// in 13h each row four times, since the whole screen takes all threads only a few milliseconds.
const Mode modes[] = {{"13h", 320, 200, 800}, {"107h", 1280, 1024, std::min(1024, 6 * hardware_threads())}};

MapFrame frame_of(const Mode& mode) { return {Standard, 1.0, 1.0, 0.1, 0.1, mode.width, mode.height}; }
int sample_row(const Mode& mode, int i) { return i * mode.height / mode.rows; }
long pixels_of(const Mode& mode) { return long{mode.rows} * mode.width; }

// The estimator as a first version would write it: one loop, the C library's sin and log.
double reference_exponent(double a, double b, double c, double d, double x, double y) {
  auto step = [&](double& px, double& py) {
    double nx = std::sin(py * b) + c * std::sin(px * b);
    double ny = std::sin(px * a) + d * std::sin(py * a);
    px = nx;
    py = ny;
  };
  for (int i = 0; i < 100; ++i) step(x, y);
  double xe = x + 1e-6, ye = y, sum = 0;
  for (int i = 0; i < 100; ++i) {
    step(x, y);
    step(xe, ye);
    double dx = xe - x, dy = ye - y;
    double dist = std::sqrt(dx * dx + dy * dy);
    if (dist == 0) dist = 1e-12;
    xe = x + dx * 1e-6 / dist;
    ye = y + dy * 1e-6 / dist;
    sum += std::log(dist / 1e-6);
  }
  return sum / 100;
}

void reference_rows(const Mode& mode, std::vector<std::uint8_t>& screen) {
  for (int i = 0; i < mode.rows; ++i) {
    const double b = -3.0 + sample_row(mode, i) * (6.0 / mode.height);
    for (int col = 0; col < mode.width; ++col) {
      double e = reference_exponent(-3.0 + col * (6.0 / mode.width), b, 1.0, 1.0, 0.1, 0.1);
      e = std::clamp(e, -1.9, 1.9);
      screen[std::size_t(i) * mode.width + col] = static_cast<std::uint8_t>((e + 2.0) * 64.0);
    }
  }
}

// The map's own path: the pool's workers compute, this thread takes the rows in order.
void map_rows(const Mode& mode, int threads, std::vector<std::uint8_t>& screen) {
  const MapFrame frame = frame_of(mode);
  RowPool pool(mode.rows, mode.width, threads, [&](int i, std::uint8_t* out, const std::atomic<bool>& stop) {
    return compute_map_row(frame, sample_row(mode, i), out, stop);
  });
  for (int i = 0; i < mode.rows; ++i) std::copy_n(pool.row(i), mode.width, screen.begin() + std::size_t(i) * mode.width);
}

// Pixels a second, best of the benchmark's iterations.
template <typename Draw>
double measure(benchmark::State& state, const Mode& mode, Draw draw) {
  std::vector<std::uint8_t> screen(pixels_of(mode));
  double best = 1e9;
  for (auto _ : state) {
    const auto start = Clock::now();
    draw(screen);
    benchmark::DoNotOptimize(screen.data());
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.SetItemsProcessed(state.iterations() * pixels_of(mode));
  return pixels_of(mode) / best;
}

// The rates of this run, by mode name, core and thread count (0 threads: the reference, on no core).
using Key = std::tuple<std::string, MathsIsa, int>;
std::map<Key, double> rates;
constexpr MathsIsa no_core = MathsIsa::Libm;

double rate(const Mode& mode, MathsIsa isa, int threads) {
  auto found = rates.find({mode.name, isa, threads});
  if (found != rates.end()) return found->second;
  std::vector<std::uint8_t> screen(pixels_of(mode));
  if (threads) use_maths_isa(isa);
  const auto start = Clock::now();
  threads ? map_rows(mode, threads, screen) : reference_rows(mode, screen);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  use_maths_isa(best_maths_isa());
  return rates[{mode.name, isa, threads}] = pixels_of(mode) / seconds;
}

void reference(benchmark::State& state, const Mode& mode) {
  rates[{mode.name, no_core, 0}] = measure(state, mode, [&](auto& screen) { reference_rows(mode, screen); });
  state.SetLabel(mode.name);
}

void map(benchmark::State& state, const Mode& mode, MathsIsa isa, int threads) {
  use_maths_isa(isa);
  const double pixels_per_second = measure(state, mode, [&](auto& screen) { map_rows(mode, threads, screen); });
  use_maths_isa(best_maths_isa());
  rates[{mode.name, isa, threads}] = pixels_per_second;
  state.SetLabel(std::string(mode.name) + ", " + maths_core(isa).name + ", " + std::to_string(threads) + " threads");
  state.counters["pixels_per_s"] = pixels_per_second;
  state.counters["vs_reference"] = pixels_per_second / rate(mode, no_core, 0);
  if (threads > 1) {
    const double one = rate(mode, isa, 1);
    state.counters["vs_one_thread"] = pixels_per_second / one;
    state.counters["per_thread_share"] = pixels_per_second / one / threads;  // 1 would be perfect
  }
}

// Each figure's aim on one thread: the AVX-512 core's, the AVX2+FMA core's; none for the others.
double one_thread_aim(MathsIsa isa) { return isa == MathsIsa::Avx512 ? 12 : isa == MathsIsa::Avx2Fma ? 8 : 0; }

// The fused cores on one thread and on all, the others on one thread in 13h.
void register_benchmarks() {
  const int all = hardware_threads();
  for (const Mode& mode : modes)
    benchmark::RegisterBenchmark((std::string("reference/") + mode.name).c_str(), reference, mode)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
  for (MathsIsa isa : all_maths_isas) {
    if (!maths_isa_available(isa)) continue;
    const bool fused = maths_core(isa).family == MathsFamily::Fused;
    for (const Mode& mode : modes)
      for (int threads : {1, all}) {
        if ((threads == all && all == 1) || (!fused && (threads != 1 || &mode != &modes[0]))) continue;
        const std::string name = std::string("map/") + mode.name + "/" + maths_core(isa).name + "/" +
                                 std::to_string(threads) + "_threads";
        benchmark::RegisterBenchmark(name.c_str(), map, mode, isa, threads)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
      }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  register_benchmarks();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const int all = hardware_threads();
  for (const Mode& mode : modes) {
    auto ref = rates.find({mode.name, no_core, 0});
    if (ref == rates.end()) continue;
    for (MathsIsa isa : all_maths_isas) {
      auto one = rates.find({mode.name, isa, 1}), many = rates.find({mode.name, isa, all});
      if (one == rates.end()) continue;
      const char* name = maths_core(isa).name;
      std::printf("map_one_thread_vs_reference %s %s: %.2f", mode.name, name, one->second / ref->second);
      if (one_thread_aim(isa) > 0) std::printf(" (aim %.0f)", one_thread_aim(isa));
      std::printf("\n");
      if (many == rates.end() || all == 1) continue;
      const double speedup = many->second / one->second;
      std::printf("map_all_threads_vs_one_thread %s %s: %.2f on %d hardware threads, %.2f a thread (aim at least %.1f)\n",
                  mode.name, name, speedup, all, speedup / all, 0.8 * all);
    }
  }
  std::printf("the start-up choice: %s\n", maths.name);
}
