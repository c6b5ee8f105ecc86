/*
 * Draws random parameters into the shared image record until a candidate is chaotic enough. The
 * seed fixes the whole sequence of draws, so adding, dropping or reordering one changes the
 * picture that a seed gives. Formula, window and colours are drawn or set once; only the constants
 * are drawn again after a rejection.
 */
#include "fractal/random_search.h"

#include <cmath>
#include <cstdint>

#include "fractal/image_parameters.h"
#include "fractal/lyapunov.h"
#include "platform/timer.h"

namespace {

constexpr double minimum_magnitude = 0.5;
constexpr double lyapunov_threshold = 0.3;

struct Window {
  double xmin, xmax, ymin, ymax;
};
// Indexed by formula - 1.
constexpr Window window_presets[4] = {
    {-3.0, 3.0, -2.5, 2.5}, {-1.5, 3.5, -1.5, 3.5}, {-1.5, 2.5, -1.5, 3.0}, {-1.0, 4.0, -1.0, 3.5}};

double random_constant() {
  double value;
  do value = random_unit() * 6.0 - 3.0;
  while (std::fabs(value) < minimum_magnitude);
  return value;
}

// The cheap inequalities that weed out dull Standard pictures before the exponent test.
bool standard_is_dull(const ImageParameters& p) {
  return std::fabs(p.c) * std::fabs(p.b) + std::fabs(p.a) < 1 || std::fabs(p.d) * std::fabs(p.a) + std::fabs(p.b) < 1;
}

}  // namespace

// Scales a draw instead of taking a remainder: with n = 32767, a draw of 32767 gives 1073676289 /
// 32768 = 32766, and the product still fits 32 bits.
int random_int(int n) { return static_cast<int>((std::int32_t{rand_next()} * n) / 32768); }

double random_unit() {
  double coarse = random_int(32767) / 32767.0;
  // The fine part stays below one coarse step: 30518e-9 is just under 1/32767, so the sum never
  // reaches 1.
  return coarse + random_int(30519) / 1000000000.0;
}

void choose_random_parameters() { choose_seeded_parameters(static_cast<std::uint16_t>(clock_seconds())); }

void choose_seeded_parameters(std::uint16_t seed) {
  ImageParameters& p = image;
  rand_seed(seed);
  p.formula = static_cast<std::int16_t>(random_int(32767) % 4 + 1);
  const Window& w = window_presets[p.formula - 1];
  p.xmin = w.xmin;
  p.xmax = w.xmax;
  p.ymin = w.ymin;
  p.ymax = w.ymax;
  p.background = Black;
  p.colour_scheme = static_cast<std::int16_t>(random_int(32767) % 3 + 1);
  for (;;) {
    p.a = random_constant();
    p.b = random_constant();
    if (formula_uses_c(p.formula)) p.c = random_unit() + 0.5;
    if (formula_uses_d(p.formula)) p.d = random_unit() + 0.5;
    if (p.formula == Standard && standard_is_dull(p)) continue;
    double exponent = lyapunov_exponent(100, 5000);
    p.lyapunov = exponent;
    p.lyapunov_base2 = exponent * base2_factor;
    // A NaN exponent fails this test too, so the search goes on.
    if (exponent > lyapunov_threshold) return;
  }
}
