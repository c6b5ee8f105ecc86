// The one widening of the DAC's six bits to eight, for every value a component can have.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/dac_widening.h"

namespace {

TEST(DacWidening, EverySixBitValueKeepsItsBitsAndLiesWithinAStepOfItsShare) {
  int before = -1;
  for (int v = 0; v < 64; ++v) {
    const int wide = widened_component(static_cast<std::uint8_t>(v));
    EXPECT_EQ(wide >> 2, v) << "the top six bits are the DAC's own";
    EXPECT_GT(wide, before) << v;
    EXPECT_LT(std::fabs(wide - v * 255.0 / 63.0), 1.0) << v;
    before = wide;
  }
  const struct { int six, eight; } fixed[] = {{0, 0}, {1, 4}, {16, 65}, {31, 125}, {32, 130}, {50, 203}, {63, 255}};
  for (const auto& f : fixed) EXPECT_EQ(widened_component(static_cast<std::uint8_t>(f.six)), f.eight) << f.six;
}

}  // namespace
