// The exponent map's pixels a second in 13h and 107h, on one thread and on all, against a plain
// scalar loop with the C library's sin and log on one thread, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "fractal/image_parameters.h"
#include "fractal/map_row.h"
#include "fractal/row_pool.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Mode {
  const char* name;
  int width, height;
  int rows;  // measured rows, spread evenly down the screen, so that a run stays short
};
// Whole rounds of rows for all threads, so that no thread idles at the end of a short run.
// Several rounds, so that starting the threads and the last round's stragglers weigh little.
const Mode modes[] = {{"13h", 320, 200, 200}, {"107h", 1280, 1024, std::min(1024, 6 * hardware_threads())}};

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

// The rates of this run, by mode name and thread count (0: the reference).
std::map<std::pair<std::string, int>, double> rates;

double rate(const Mode& mode, int threads) {
  auto found = rates.find({mode.name, threads});
  if (found != rates.end()) return found->second;
  std::vector<std::uint8_t> screen(pixels_of(mode));
  const auto start = Clock::now();
  threads ? map_rows(mode, threads, screen) : reference_rows(mode, screen);
  return rates[{mode.name, threads}] = pixels_of(mode) / std::chrono::duration<double>(Clock::now() - start).count();
}

void reference(benchmark::State& state) {
  const Mode& mode = modes[state.range(0)];
  rates[{mode.name, 0}] = measure(state, mode, [&](auto& screen) { reference_rows(mode, screen); });
  state.SetLabel(mode.name);
}

void map(benchmark::State& state) {
  const Mode& mode = modes[state.range(0)];
  const int threads = state.range(1) ? static_cast<int>(state.range(1)) : hardware_threads();
  const double pixels_per_second = measure(state, mode, [&](auto& screen) { map_rows(mode, threads, screen); });
  rates[{mode.name, threads}] = pixels_per_second;
  state.SetLabel(std::string(mode.name) + ", " + std::to_string(threads) + " threads");
  state.counters["pixels_per_s"] = pixels_per_second;
  state.counters["vs_reference"] = pixels_per_second / rate(mode, 0);
  if (threads > 1) {
    const double one = rate(mode, 1);
    state.counters["vs_one_thread"] = pixels_per_second / one;
    state.counters["per_thread_share"] = pixels_per_second / one / threads;  // 1 would be perfect
  }
}

}  // namespace

BENCHMARK(reference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(map)->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const int all = hardware_threads();
  for (const Mode& mode : modes) {
    auto one = rates.find({mode.name, 1}), many = rates.find({mode.name, all}), ref = rates.find({mode.name, 0});
    if (one == rates.end() || many == rates.end() || ref == rates.end()) continue;
    std::printf("map_one_thread_vs_reference %s: %.2f (aim 8; %s)\n", mode.name, one->second / ref->second, maths.name);
    std::printf("map_all_threads_vs_one_thread %s: %.2f on %d hardware threads, %.2f a thread (aim at least %.1f)\n",
                mode.name, many->second / one->second, all, many->second / one->second / all, 0.8 * all);
  }
}
