// The attractor's loop with plotting and key tests, at full speed, beside the bare formula loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/bench_support.h"
#include "fractal/attractor.h"
#include "fractal/image_parameters.h"
#include "fractal/run_flags.h"
#include "graphics/palette.h"
#include "graphics/video_state.h"
#include "headless/headless.h"
#include "platform/platform.h"
#include "platform/video.h"

namespace {

constexpr long steps_per_picture = 2000000;
using Clock = std::chrono::steady_clock;


// One interactive picture stopped by a key after `steps` key tests, then left without a save.
double render_seconds(int mode, long steps) {
  PlatformConfig config;
  config.headless = true;
  config.clock_start = 1700000000;
  std::string error;
  parse_key_script("<idle " + std::to_string(steps) + ">x<idle 5>y", config.keys, error);
  platform_start(config, make_headless_backend);
  video = VideoState{};
  video.colour_count = 256;
  video.rom_font = bios_font_8x16();
  vesa_present = detect_vesa();
  automatic_mode = 0;
  default_standard();
  set_video_mode(mode);
  load_palette(Blue, Black);
  const auto start = Clock::now();
  render_attractor();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  platform_stop();
  return seconds;
}

// The same orbit with no key test and no plotting: the yardstick measured in the same run.
double bare_loop_seconds(long steps) {
  default_standard();
  const auto start = Clock::now();
  double x = image.x0, y = image.y0;
  for (long i = 0; i < steps; ++i) {
    Point next = formula_step(Standard, image.a, image.b, image.c, image.d, x, y);
    x = next.x;
    y = next.y;
  }
  benchmark::DoNotOptimize(x + y);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void attractor_at_max_speed(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  double best = 1e9, bare = 1e9;
  for (auto _ : state) {
    best = std::min(best, render_seconds(mode, steps_per_picture));
    bare = std::min(bare, bare_loop_seconds(steps_per_picture));
  }
  state.counters["steps_per_s"] = steps_per_picture / best;
  state.counters["bare_steps_per_s"] = steps_per_picture / bare;
  state.counters["vs_bare_loop"] = bare / best;
}

}  // namespace

BENCHMARK(attractor_at_max_speed)->Arg(0x13)->Arg(0x107)->Iterations(5)->Unit(benchmark::kMillisecond);
