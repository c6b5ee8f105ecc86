// Automatic mode's random pictures: what every accepted draw guarantees.
#include "fractal/random_search.h"

#include <cmath>
#include <cstring>

#include "fractal/image_parameters.h"
#include "fractal/lyapunov.h"
#include "platform/timer.h"
#include "tests/support.h"

namespace {

// Runs the random search at chosen clock times and checks the picture it leaves in the global
// image. search_at powers on the platform with the clock set, fixes the start point and draws; as
// the second decides the draw, loops over consecutive seconds give varied yet repeatable pictures.
void search_at(long clock) {
  PlatformConfig config;
  config.clock_start = clock;
  power_on(config);
  image.x0 = image.y0 = 0.1;
  choose_random_parameters();
}

// Accepts -3, -0.5 and 0.5, but not 3 nor a value between -0.5 and 0.5.
bool in_constant_range(double v) { return (v >= -3 && v <= -0.5) || (v >= 0.5 && v < 3); }

}  // namespace

TEST(RandomSearch, AcceptedPicturesKeepTheirInvariants) {
  int formulas[5] = {}, schemes[4] = {};
  for (long second = 1700000000; second < 1700000000 + 60; ++second) {
    search_at(second);
    SCOPED_TRACE(second);
    EXPECT_GT(image.lyapunov, 0.3);
    // The factor is 1/ln 2 rounded, so 0.3 becomes about 0.4328; the unrounded quotient would
    // differ by more than this comparison allows.
    EXPECT_DOUBLE_EQ(image.lyapunov_base2, image.lyapunov * 1.442694);
    EXPECT_EQ(image.background, Black);
    // These checks end the test on failure because both values index the counting arrays below.
    ASSERT_GE(image.colour_scheme, 1);
    ASSERT_LE(image.colour_scheme, 3);
    ASSERT_GE(image.formula, 1);
    ASSERT_LE(image.formula, 4);
    EXPECT_TRUE(in_constant_range(image.a)) << image.a;
    EXPECT_TRUE(in_constant_range(image.b)) << image.b;
    if (formula_uses_c(image.formula)) {
      EXPECT_TRUE(image.c >= 0.5 && image.c < 1.5) << image.c;
    }
    if (formula_uses_d(image.formula)) {
      EXPECT_TRUE(image.d >= 0.5 && image.d < 1.5) << image.d;
    }
    if (image.formula == Standard) {
      // The ranges alone do not ensure this: a, b and c all at 0.5 give 0.75.
      EXPECT_GE(std::fabs(image.c) * std::fabs(image.b) + std::fabs(image.a), 1);
      EXPECT_GE(std::fabs(image.d) * std::fabs(image.a) + std::fabs(image.b), 1);
    }
    EXPECT_LT(image.xmin, image.xmax);
    EXPECT_LT(image.ymin, image.ymax);
    EXPECT_EQ(image.x0, 0.1) << "the start point is not the search's";
    EXPECT_DOUBLE_EQ(lyapunov_exponent(100, 5000), image.lyapunov);
    ++formulas[image.formula];
    ++schemes[image.colour_scheme];
    platform_stop();
  }
  for (int f = 1; f <= 4; ++f) EXPECT_GT(formulas[f], 0) << "formula " << f << " never drawn";
  for (int s = 1; s <= 3; ++s) EXPECT_GT(schemes[s], 0) << "scheme " << s << " never drawn";
}

TEST(RandomSearch, TheSameSecondGivesTheSameParameters) {
  search_at(1712345678);
  ImageParameters first = image;
  search_at(1712345678);
  EXPECT_EQ(std::memcmp(&first, &image, sizeof image), 0);
  search_at(1712345679);
  EXPECT_FALSE(first.a == image.a && first.b == image.b);
  platform_stop();
}

TEST(RandomSearch, WindowPresetFollowsTheFormula) {
  struct Preset {
    double xmin, xmax, ymin, ymax;
  };
  const Preset presets[5] = {{}, {-3, 3, -2.5, 2.5}, {-1.5, 3.5, -1.5, 3.5}, {-1.5, 2.5, -1.5, 3}, {-1, 4, -1, 3.5}};
  for (long second = 1600000000; second < 1600000000 + 12; ++second) {
    search_at(second);
    const Preset& p = presets[image.formula];
    EXPECT_EQ(image.xmin, p.xmin);
    EXPECT_EQ(image.xmax, p.xmax);
    EXPECT_EQ(image.ymin, p.ymin);
    EXPECT_EQ(image.ymax, p.ymax);
    platform_stop();
  }
}

TEST(RandomSearch, UnitDrawsStayBelowOne) {
  power_on();
  // The counter is wider than the 16-bit seed, which could never reach 65536 and end the loop.
  for (std::uint32_t seed = 0; seed < 65536; seed += 4099) {
    rand_seed(static_cast<std::uint16_t>(seed));
    for (int i = 0; i < 5000; ++i) {
      double u = random_unit();
      ASSERT_GE(u, 0.0);
      // The largest coarse draw leaves 1/32767, about 0.0000305185, up to one; the largest fine
      // draw, 0.000030518, just fits into that.
      ASSERT_LT(u, 1.0);
    }
  }
  // The largest coarse and fine draws together are still below one.
  EXPECT_LT(32766 / 32767.0 + 30518 / 1000000000.0, 1.0);
  platform_stop();
}
