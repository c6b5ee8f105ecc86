// The four iteration steps and the ranges their results keep to.
#include <cmath>
#include <cstring>

#include "fractal/image_parameters.h"
#include "tests/support.h"

TEST(FormulaStep, ResultsStayInTheirRanges) {
  struct Case {
    std::int16_t formula;
    double x_low, x_high, y_low, y_high;  // Standard's bounds follow from c and d below
  };
  // Alpha's y can reach -2: the cube of sin(y*c) is independent of the square of sin(y*a).
  const Case cases[] = {
      {Standard, -2.5, 2.5, -2.5, 2.5}, {Alpha, -1, 3, -2, 3}, {Beta, -1, 2, -1, 2}, {Gamma, 0, 2, 0, 2}};
  // A fixed seed gives the same points on every run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    // Unsigned arithmetic wraps at 2^32 by definition. The upper 24 bits divided by 2^24 give an
    // exact double from 0 up to but not including 1.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1 << 24);
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 20000; ++i) {
      // a and b fall in [-3, 3), c and d in [0.5, 1.5). The largest c or d gives the 2.5 in
      // Standard's row, as 1 + 1.5.
      double a = next() * 6 - 3, b = next() * 6 - 3, cc = next() + 0.5, d = next() + 0.5;
      double x = next() * 20 - 10, y = next() * 20 - 10;
      Point p = formula_step(c.formula, a, b, cc, d, x, y);
      ASSERT_GE(p.x, c.x_low) << formula_name(c.formula);
      ASSERT_LE(p.x, c.x_high) << formula_name(c.formula);
      ASSERT_GE(p.y, c.y_low) << formula_name(c.formula);
      ASSERT_LE(p.y, c.y_high) << formula_name(c.formula);
      if (c.formula == Standard) {
        // The bound for this very point is tighter than the table's: with c = 0.5, |sin + c sin|
        // cannot pass 1.5.
        ASSERT_LE(std::fabs(p.x), 1 + cc);
        ASSERT_LE(std::fabs(p.y), 1 + d);
      }
    }
  }
}

TEST(FormulaStep, ConstantsAFormulaDoesNotUseChangeNothing) {
  struct Case {
    std::int16_t formula;
    bool c_matters, d_matters;
  };
  const Case cases[] = {{Standard, true, true}, {Alpha, true, false}, {Beta, false, false}, {Gamma, false, false}};
  for (const Case& c : cases) {
    // Each variant changes one constant and nothing else, so any difference from `base` comes from
    // that constant.
    Point base = formula_step(c.formula, 1.3, -2.1, 0.7, 1.2, 0.4, 0.9);
    Point other_c = formula_step(c.formula, 1.3, -2.1, 1.4, 1.2, 0.4, 0.9);
    Point other_d = formula_step(c.formula, 1.3, -2.1, 0.7, 0.6, 0.4, 0.9);
    // Either coordinate may show the change: Alpha uses c in y only. The comparison is exact,
    // since an unused constant must not alter even the last bit.
    EXPECT_EQ(base.x != other_c.x || base.y != other_c.y, c.c_matters) << formula_name(c.formula);
    EXPECT_EQ(base.x != other_d.x || base.y != other_d.y, c.d_matters) << formula_name(c.formula);
    EXPECT_EQ(formula_uses_c(c.formula), c.c_matters);
    EXPECT_EQ(formula_uses_d(c.formula), c.d_matters);
  }
}

TEST(FormulaStep, StandardTitleOrbitFirstStep) {
  // With x and y both 0.1 the two sines of a coordinate share one argument, 1.084848 * 0.1 =
  // 0.1084848 for x.
  Point p = formula_step(Standard, 2.618764, 1.084848, 0.872053, 0.592981, 0.1, 0.1);
  EXPECT_DOUBLE_EQ(p.x, std::sin(0.1084848) + 0.872053 * std::sin(0.1084848));
  EXPECT_DOUBLE_EQ(p.y, std::sin(0.2618764) + 0.592981 * std::sin(0.2618764));
}

TEST(FormulaStep, EachFormulaMatchesItsMenuLine) {
  const double a = 1.1, b = -0.7, c = 0.9, d = 1.3, x = 0.25, y = -0.6;
  auto s = [](double v) { return std::sin(v); };
  struct Case {
    std::int16_t formula;
    double x, y;
  };
  // Both results are built from the old x and y; a step that fed the new x into y would fail here.
  const Case cases[] = {
      {Standard, s(y * b) + c * s(x * b), s(x * a) + d * s(y * a)},
      {Alpha, s(y * b) + std::pow(s(x * b), 2) + std::pow(s(x * b), 3),
       s(x * a) + std::pow(s(y * a), 2) + std::pow(s(y * c), 3)},
      {Beta, s(y * b) + std::pow(s(x * b), 2), s(x * a) + std::pow(s(y * a), 2)},
      {Gamma, std::fabs(s(y * b)) + std::pow(s(x * b), 2), std::fabs(s(x * a)) + std::pow(s(y * a), 2)},
  };
  for (const Case& k : cases) {
    Point p = formula_step(k.formula, a, b, c, d, x, y);
    // The tolerance allows for powers that are rounded differently from std::pow.
    EXPECT_NEAR(p.x, k.x, 1e-15) << formula_name(k.formula);
    EXPECT_NEAR(p.y, k.y, 1e-15) << formula_name(k.formula);
  }
}

TEST(FormulaNames, NameTable) {
  EXPECT_STREQ(formula_name(Standard), "Standard");
  EXPECT_STREQ(formula_name(Alpha), "Alpha");
  EXPECT_STREQ(formula_name(Beta), "Beta");
  EXPECT_STREQ(formula_name(Gamma), "Gamma");
}
