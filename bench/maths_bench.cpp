// The maths core against plain loops with the C library's sine, each ratio measured in the
// same run: render_attractor's whole loop (beside the orbit alone through the same step), and
// the map's estimator a row at a time (as the map calls it), four pixels at a time and one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "fractal/attractor.h"
#include "fractal/image_parameters.h"
#include "fractal/lyapunov.h"
#include "fractal/run_flags.h"
#include "graphics/video_state.h"
#include "headless/headless.h"
#include "platform/platform.h"
#include "platform/video.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

constexpr long attractor_steps = 2000000;

// The orbit alone through the core's step, with nothing plotted and no key test: the bound of
// the loop above, its steps one long chain of sines.
double orbit_alone_seconds() {
  const ImageParameters& p = image;
  const auto step = maths.step;
  double x = p.x0, y = p.y0;
  const auto start = Clock::now();
  for (long pass = 1; pass <= attractor_steps; ++pass) {
    Point next = step(p.formula, p.a, p.b, p.c, p.d, x, y);
    x = next.x;
    y = next.y;
  }
  benchmark::DoNotOptimize(x + y);
  return seconds_since(start);
}

// An interactive picture that a key ends after the given steps; the key after it declines the save.
void power_on_for(long steps) {
  PlatformConfig config;
  config.headless = true;
  config.speed = speed_max;  // the loop flat out, with no pace to keep
  std::string error;
  if (!parse_key_script("<idle " + std::to_string(steps - 1) + ">x<idle 1>y", config.keys, error)) std::abort();
  platform_start(config, make_headless_backend);
  video = VideoState{};
  video.rom_font = bios_font_8x16();  // for the save prompt at the end
  automatic_mode = 0;
  if (!detect_vesa()) std::abort();
}

void render_attractor_max(benchmark::State& state) {
  const auto mode = static_cast<std::int16_t>(state.range(0));
  const auto isa = static_cast<MathsIsa>(state.range(1));
  if (!maths_isa_available(isa)) {
    state.SkipWithError("this build or the processor lacks this instruction set");
    return;
  }
  use_maths_isa(isa);
  double plain = 1e9, ours = 1e9, alone = 1e9;
  for (auto _ : state) {
    state.PauseTiming();
    power_on_for(attractor_steps);
    default_standard();
    set_video_mode(mode);
    state.ResumeTiming();
    const auto start = Clock::now();
    render_attractor();
    ours = std::min(ours, seconds_since(start));
    state.PauseTiming();
    platform_stop();
    plain = std::min(plain, plain_attractor_seconds(image, video.width, video.height, attractor_steps));
    alone = std::min(alone, orbit_alone_seconds());
    state.ResumeTiming();
  }
  state.SetLabel(std::string(maths.name) + (mode == 0x13 ? " 13h" : " 107h"));
  state.counters["steps_per_s"] = attractor_steps / ours;
  state.counters["plain_steps_per_s"] = attractor_steps / plain;
  state.counters["attractor_vs_plain"] = plain / ours;
  state.counters["orbit_alone_vs_plain"] = plain / alone;
  use_maths_isa(best_maths_isa());
}

// The estimator as it was: the C library's sine and logarithm, one pixel at a time.
double plain_lyapunov(const ImageParameters& p, std::uint16_t skip, std::uint16_t total) {
  constexpr double e = 0.000001;
  double x = p.x0, y = p.y0, xe = 0, ye = 0, sum = 0;
  const double ln2 = std::log(2.0);
  for (std::uint16_t i = 1; i <= total; ++i) {
    if (i == skip + 1) {
      xe = x + e;
      ye = y;
    }
    Point next = plain_step(p.formula, p.a, p.b, p.c, p.d, x, y);
    x = next.x;
    y = next.y;
    if (i <= skip) continue;
    Point second = plain_step(p.formula, p.a, p.b, p.c, p.d, xe, ye);
    double dx = second.x - next.x, dy = second.y - next.y;
    double dist = std::sqrt(dx * dx + dy * dy);
    if (dist == 0) dist = 1e-12;
    double r = e / dist;
    xe = next.x + dx * r;
    ye = next.y + dy * r;
    sum -= ln2 * std::log2(r);
  }
  return sum / (total - skip);
}

// One row of a map: a across the square from -3 to 3, b fixed, the map's 300 steps a pixel.
constexpr int row_pixels = 640;
double pixel_a(int column) { return -3.0 + 6.0 * column / row_pixels; }
constexpr double row_b = 1.7;

double plain_row_seconds() {
  ImageParameters p = image;
  p.b = row_b;
  double sink = 0;
  const auto start = Clock::now();
  for (int column = 0; column < row_pixels; ++column) {
    p.a = pixel_a(column);
    sink += plain_lyapunov(p, 100, 200);
  }
  benchmark::DoNotOptimize(sink);
  return seconds_since(start);
}

void estimator_per_pixel(benchmark::State& state) {
  const int lanes = static_cast<int>(state.range(1));
  const auto isa = static_cast<MathsIsa>(state.range(2));
  if (!maths_isa_available(isa)) {
    state.SkipWithError("this build or the processor lacks this instruction set");
    return;
  }
  use_maths_isa(isa);
  image = ImageParameters{};
  image.formula = static_cast<std::int16_t>(state.range(0));
  image.c = 0.9;
  image.d = 1.1;
  image.x0 = image.y0 = 0.1;
  double plain = 1e9, ours = 1e9, sink = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (lanes == 0) {
      double a[row_pixels], b[row_pixels], out[row_pixels];
      for (int column = 0; column < row_pixels; ++column) {
        a[column] = pixel_a(column);
        b[column] = row_b;
      }
      lyapunov_estimate_all(image.formula, a, b, row_pixels, image.c, image.d, image.x0, image.y0, 100, 200, out);
      sink += out[0] + out[row_pixels - 1];
    } else if (lanes == 4) {
      for (int column = 0; column < row_pixels; column += 4) {
        Lanes a, b{{row_b, row_b, row_b, row_b}}, out;
        for (int lane = 0; lane < 4; ++lane) a.v[lane] = pixel_a(column + lane);
        lyapunov_exponents(a, b, 100, 200, out);
        sink += out.v[0] + out.v[3];
      }
    } else {
      image.b = row_b;
      for (int column = 0; column < row_pixels; ++column) {
        image.a = pixel_a(column);
        sink += lyapunov_exponent(100, 200);
      }
    }
    ours = std::min(ours, seconds_since(start));
    state.PauseTiming();
    plain = std::min(plain, plain_row_seconds());
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(sink);
  state.SetLabel(std::string(maths.name) + " " + formula_name(image.formula) + " " + (lanes ? std::to_string(lanes) + " lanes" : std::string("row")));
  state.counters["pixels_per_s"] = row_pixels / ours;
  state.counters["plain_pixels_per_s"] = row_pixels / plain;
  state.counters["estimator_vs_plain"] = plain / ours;
  use_maths_isa(best_maths_isa());
}

}  // namespace

// Modes 13h and 107h on the best instruction sets of each architecture (AVX-512, the start-up
// choice where the processor has it, and AVX2+FMA), then 13h on the others (those this build or
// processor lacks report an error and are passed over).
BENCHMARK(render_attractor_max)
    ->Args({0x13, int(MathsIsa::Avx512)})
    ->Args({0x107, int(MathsIsa::Avx512)})
    ->Args({0x13, int(MathsIsa::Avx2Fma)})
    ->Args({0x107, int(MathsIsa::Avx2Fma)})
    ->Args({0x13, int(MathsIsa::Avx)})
    ->Args({0x13, int(MathsIsa::Sse2)})
    ->Args({0x13, int(MathsIsa::AdvSimd)})
    ->Args({0x107, int(MathsIsa::AdvSimd)})
    ->Args({0x13, int(MathsIsa::Purec)})
    ->Args({0x13, int(MathsIsa::Libm)})
    ->Args({0x13, int(MathsIsa::OwnAvx512)})
    ->Args({0x13, int(MathsIsa::OwnAvx2)})
    ->Args({0x13, int(MathsIsa::OwnSse2)})
    ->Unit(benchmark::kMillisecond)->MinTime(1.0);
// The estimator on the fused cores, whose bits the pictures have, and on the Windows build's own
// (those missing here are passed over).
BENCHMARK(estimator_per_pixel)
    ->ArgsProduct({{Standard, Alpha, Beta, Gamma},
                   {0, 4, 1},
                   {int(MathsIsa::Avx512), int(MathsIsa::Avx2Fma), int(MathsIsa::AdvSimd), int(MathsIsa::OwnAvx512),
                    int(MathsIsa::OwnAvx2), int(MathsIsa::OwnSse2)}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
