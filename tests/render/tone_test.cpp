// The smooth look's tone: from the background, rising with the density, and each control
// moving it one way.
#include "render/tone.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/palette.h"

namespace {

double luminance(const std::array<std::uint16_t, 3>& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }
double saturation(const std::array<std::uint16_t, 3>& c) {
  const double high = std::max({c[0], c[1], c[2]}), low = std::min({c[0], c[1], c[2]});
  return high > 0 ? (high - low) / high : 0;
}

constexpr double mean = 16;  // points a sample
const std::uint32_t counts[] = {1, 2, 4, 8, 16, 64, 256, 1024, 100000};

}  // namespace

TEST(SmoothTone, StartsAtTheBackgroundAndRisesWithTheDensity) {
  for (std::int16_t scheme : {Blue, Grey, RedYellow})
    for (std::int16_t background : {Black, LightGrey}) {
      SCOPED_TRACE(testing::Message() << "scheme " << scheme << " on " << background);
      const ToneRamp ramp = scheme_ramp(scheme, background);
      const SmoothTone tone(ramp, ToneControls{}, mean);
      std::array<std::uint16_t, 3> bg;
      for (int c = 0; c < 3; ++c) bg[c] = static_cast<std::uint16_t>(ramp.background[c] * 65535 + 0.5);
      EXPECT_EQ(tone.colour(0), bg) << "no visit: the background itself";
      // Away from the background: brighter on black, darker on grey, never back.
      const double sign = background == Black ? 1 : -1;
      const double one = sign * (luminance(tone.colour(1)) - luminance(bg)) / 65535;
      EXPECT_GT(one, 0);
      EXPECT_LT(one, 0.25) << "a single visit stays close to the background";
      double previous = luminance(bg);
      for (std::uint32_t n : counts) {
        const double l = luminance(tone.colour(n));
        EXPECT_GT(sign * (l - previous), -1e-9) << n << " visits";
        previous = l;
      }
      const auto densest = tone.colour(100000), end = tone.colour(1000000);
      EXPECT_EQ(densest, end) << "the ramp's end holds past it";
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(densest[c], ramp.shades.back()[c] * 65535, 1);
    }
}

TEST(SmoothTone, EachControlMovesTheToneOneWay) {
  const ToneRamp ramp = scheme_ramp(RedYellow, Black);  // all three components differ along it
  struct Control {
    const char* name;
    double ToneControls::*field;
    double values[4];
    bool brighter, more_saturated;  // what raising it does
  };
  const Control controls[] = {
      {"brightness", &ToneControls::brightness, {0.25, 1, 2, 8}, true, false},
      {"gamma", &ToneControls::gamma, {0.5, 1, 2.2, 5}, true, false},
      {"vibrancy", &ToneControls::vibrancy, {0, 0.3, 0.7, 1}, false, true},
  };
  for (const Control& control : controls)
    for (std::uint32_t n : counts) {
      SCOPED_TRACE(testing::Message() << control.name << ", " << n << " visits");
      double last_luminance = 0, last_saturation = 0;
      for (int i = 0; i < 4; ++i) {
        ToneControls t;
        t.*control.field = control.values[i];
        const auto colour = SmoothTone(ramp, t, mean).colour(n);
        if (i > 0) {
          const double change = luminance(colour) - last_luminance;
          EXPECT_GE(control.brighter ? change : -change, -1e-9) << "luminance";
          if (control.more_saturated) {
            EXPECT_GE(saturation(colour), last_saturation - 1e-9);
          }
        }
        last_luminance = luminance(colour);
        last_saturation = saturation(colour);
      }
    }
  // Each control changes a mid-density sample, so none is inert.
  for (const Control& control : controls) {
    ToneControls low, high;
    low.*control.field = control.values[0];
    high.*control.field = control.values[3];
    EXPECT_NE(SmoothTone(ramp, low, mean).colour(8), SmoothTone(ramp, high, mean).colour(8)) << control.name;
  }
}

TEST(SmoothTone, AGradientRunsFromItsFirstColourToItsLast) {
  Gradient gradient;
  ASSERT_TRUE(parse_gradient("#102030,#FF8000,#ffffff", gradient));
  EXPECT_EQ(gradient_text(gradient), "#102030,#ff8000,#ffffff");
  const ToneRamp ramp = gradient_ramp(gradient, Black);
  EXPECT_EQ(ramp.background, (std::array<double, 3>{0, 0, 0}));
  const auto middle = ramp_shade(ramp, 0.5);
  EXPECT_DOUBLE_EQ(middle[0], 1.0);
  EXPECT_DOUBLE_EQ(middle[1], 128 / 255.0);
  EXPECT_EQ(SmoothTone(ramp, ToneControls{}, mean).colour(1000000), (std::array<std::uint16_t, 3>{65535, 65535, 65535}));
}
