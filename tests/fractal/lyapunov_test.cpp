// The exponent estimate along the orbit of the start point.
#include "fractal/lyapunov.h"

#include <cmath>

#include "fractal/image_parameters.h"
#include "tests/support.h"

namespace {

// Checks the exponent estimate against values found by other means and against itself. Each test
// fills the global image through set, which first resets all its fields, and lyapunov_exponent
// then takes the formula, constants and start point from there, with only its two counts as
// arguments.
void set(std::int16_t formula, double a, double b, double c = 0, double d = 0, double x0 = 0.1, double y0 = 0.1) {
  image = ImageParameters{};
  image.formula = formula;
  image.a = a;
  image.b = b;
  image.c = c;
  image.d = d;
  image.x0 = x0;
  image.y0 = y0;
}

}  // namespace

TEST(LyapunovExponent, CoincidingOrbitsGiveLnOfOneMillionth) {
  // Each averaged step of coinciding orbits adds the same logarithm, so the mean must not depend
  // on the counts: 100 of 101 averages one step, 0 of 10 skips none.
  const std::pair<int, int> counts[] = {{100, 101}, {100, 200}, {100, 5000}, {0, 10}, {100, 65000}};
  set(Standard, 0, 0, 1, 1);
  for (auto [skip, total] : counts)
    EXPECT_NEAR(lyapunov_exponent(skip, total), std::log(1e-6), 1e-9) << skip << " of " << total;
  EXPECT_NEAR(std::log(1e-6), -13.8155106, 1e-7);
}

TEST(LyapunovExponent, SameParametersSameResult) {
  set(Alpha, 1.9, -2.3, 1.1);
  double first = lyapunov_exponent(100, 5000);
  EXPECT_EQ(first, lyapunov_exponent(100, 5000));
  EXPECT_TRUE(std::isfinite(first));
}

TEST(LyapunovExponent, OneAveragedStepIsTheLogOfItsGrowth) {
  set(Gamma, 2.2, -1.7, 0, 0, 0.3, 0.6);
  // Ten steps alone, then one step of both points from a distance of 1e-6.
  double x = 0.3, y = 0.6;
  for (int i = 0; i < 10; ++i) {
    Point p = formula_step(Gamma, 2.2, -1.7, 0, 0, x, y);
    x = p.x;
    y = p.y;
  }
  Point main = formula_step(Gamma, 2.2, -1.7, 0, 0, x, y);
  // The second point is offset in x alone, and the counts 10 and 11 leave just this eleventh step
  // to average.
  Point second = formula_step(Gamma, 2.2, -1.7, 0, 0, x + 1e-6, y);
  double growth = std::hypot(second.x - main.x, second.y - main.y) / 1e-6;
  EXPECT_NEAR(lyapunov_exponent(10, 11), std::log(growth), 1e-9);
}

TEST(LyapunovExponent, DependsOnTheStartPointAndOnlyOnUsedConstants) {
  set(Beta, 2.5, -2.8, 0.6, 0.6, 0.1, 0.1);
  double base = lyapunov_exponent(100, 2000);
  image.c = 1.4;
  image.d = 1.4;
  EXPECT_EQ(lyapunov_exponent(100, 2000), base) << "Beta ignores c and d";
  image.x0 = 0.35;
  EXPECT_NE(lyapunov_exponent(100, 2000), base);
}
