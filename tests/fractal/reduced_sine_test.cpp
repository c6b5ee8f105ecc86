// The reduced sine, and the sine of every maths core, against correctly rounded sines beside
// the multiples of pi/2 and where the formulas go.
#include "fractal/maths/reduced_sine.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fractal/maths_core.h"
#include "tests/fractal/sine_table.h"
#include "tests/support.h"

namespace {

// How many doubles lie between a and b.
std::int64_t ulps_apart(double a, double b) {
  auto ordered = [](double v) {
    std::int64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  std::int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

// With the x87's 64 bits only the last rounding is left; with a double remainder, about 1.5 ulp.
constexpr std::int64_t reduced_bound = std::numeric_limits<long double>::digits >= 64 ? 1 : 2;

TEST(ReducedSineTest, IsWithinItsBoundOfTheCorrectlyRoundedSine) {
  for (const SineCase& c : sine_table)
    EXPECT_LE(ulps_apart(reduced_sin(c.x), c.sine), reduced_bound)
        << std::hexfloat << c.x << " gives " << reduced_sin(c.x) << " for " << c.sine;
}

TEST(ReducedSineTest, KeepsTheSignOfZeroAndGivesNoNumberForNoNumber) {
  struct Case {
    double x;
    bool nan;
    bool negative;
  };
  const Case cases[] = {
      {0.0, false, false},
      {-0.0, false, true},
      {-1e-300, false, true},
      {std::numeric_limits<double>::infinity(), true, false},
      {-std::numeric_limits<double>::infinity(), true, false},
      {std::numeric_limits<double>::quiet_NaN(), true, false},
  };
  for (const Case& c : cases) {
    double s = reduced_sin(c.x);
    EXPECT_EQ(std::isnan(s), c.nan) << c.x;
    if (!c.nan) {
      EXPECT_EQ(std::signbit(s), c.negative) << c.x;
    }
  }
}

TEST(ReducedSineTest, StaysASineBeyondItsOwnReduction) {
  for (double x : {0x1p20, -0x1p20, 1e6, 0x1.fffffffffffffp+51, 1e300, -1e300}) {
    double s = reduced_sin(x);
    EXPECT_TRUE(s >= -1 && s <= 1) << x << " gives " << s;
  }
}

// The maths cores: SLEEF's within its 3.5 ulp, the C library's (reduced where its own reduction
// is poor) within 2, the project's own within 1.
TEST(ReducedSineTest, EveryCoresSineIsNearTheCorrectlyRoundedSine) {
  for (MathsIsa isa : all_maths_isas) {
    if (!maths_isa_available(isa)) continue;
    const MathsCore& core = maths_core(isa);
    std::int64_t bound = core.family == MathsFamily::Own ? 1 : core.family == MathsFamily::CLibrary ? 2 : 4;
    for (const SineCase& c : sine_table) {
      Lanes in{{c.x, -c.x, c.x, -c.x}}, out;
      core.sin4(in, out);
      for (int lane = 0; lane < 4; ++lane) {
        double want = lane % 2 ? -c.sine : c.sine;
        EXPECT_LE(ulps_apart(out.v[lane], want), bound)
            << core.name << " " << std::hexfloat << in.v[lane] << " gives " << out.v[lane] << " for " << want;
      }
    }
  }
}

#ifndef _WIN32
// The table against another sine: the C library's on Linux (glibc's, musl's) is within 1 ulp.
TEST(ReducedSineTest, TheTableAgreesWithTheCLibrarysSine) {
  for (const SineCase& c : sine_table) EXPECT_LE(ulps_apart(std::sin(c.x), c.sine), 1) << std::hexfloat << c.x;
}
#endif

}  // namespace
