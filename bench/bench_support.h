#pragma once
// What the benches share.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "fractal/image_parameters.h"
#include "fractal/maths_core.h"

// The dialogue's offer for Standard, in the window it offers, on black.
inline void default_standard() {
  image = ImageParameters{};
  image.formula = Standard;
  image.a = -0.966918;
  image.b = 2.879879;
  image.c = 0.765145;
  image.d = 0.744728;
  image.x0 = image.y0 = 0.1;
  image.xmin = -1.8;
  image.xmax = 1.8;
  image.ymin = -1.5;
  image.ymax = 1.5;
  image.background = Black;
}

// The step as it was written before the core: four calls of the C library's sine.
inline Point plain_step(std::int16_t formula, double a, double b, double c, double d, double x, double y) {
  switch (formula) {
    case Standard: return {std::sin(y * b) + c * std::sin(x * b), std::sin(x * a) + d * std::sin(y * a)};
    case Alpha: {
      double sxb = std::sin(x * b), sya = std::sin(y * a), syc = std::sin(y * c);
      return {std::sin(y * b) + sxb * sxb + sxb * sxb * sxb, std::sin(x * a) + sya * sya + syc * syc * syc};
    }
    case Beta: {
      double sxb = std::sin(x * b), sya = std::sin(y * a);
      return {std::sin(y * b) + sxb * sxb, std::sin(x * a) + sya * sya};
    }
    default: {  // Gamma; left as it was measured, so that the figures stay comparable
      double sxb = std::sin(x * b), sya = std::sin(y * a);
      return {std::fabs(std::sin(y * b)) + sxb * sxb, std::fabs(std::sin(x * a)) + sya * sya};
    }
  }
}

// The plain attractor loop: one orbit through plain_step, plotted into a byte screen of
// width x height over p's window, with no key test. Its seconds for `steps` steps.
inline double plain_attractor_seconds(const ImageParameters& p, int width, int height, long steps) {
  std::vector<std::uint8_t> screen(std::size_t(width) * height, 0);
  const double sx = width / (p.xmax - p.xmin), sy = height / (p.ymax - p.ymin);
  const auto start = std::chrono::steady_clock::now();
  double x = p.x0, y = p.y0;
  for (long pass = 1; pass <= steps; ++pass) {
    Point next = plain_step(p.formula, p.a, p.b, p.c, p.d, x, y);
    double tx = (x - p.xmin) * sx, ty = (y - p.ymin) * sy;
    if (pass >= 199 && tx > -1 && tx < width && ty > -1 && ty < height) {
      std::uint8_t& v = screen[std::size_t(int(ty)) * width + int(tx)];
      v = v < 5 ? 5 : v < 75 ? v + 1 : v;
    }
    x = next.x;
    y = next.y;
  }
  benchmark::DoNotOptimize(screen.data());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
