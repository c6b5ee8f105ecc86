// Posters with nothing on them, told before the work or after it, and start points far out.
#include "render/blank_poster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The braces fill OrbitPlan by position, so this list has to follow the order of its fields.
OrbitPlan plan(double x0, double y0, double c = 0.765145, std::int64_t points = 100000, int orbits = 4) {
  return {Standard, -0.966918, 2.879879, c, 0.744728, x0, y0, -1.8, 1.8, -1.5, 1.5, 64, 48, points, orbits};
}

}  // namespace

TEST(BlankPoster, TheOrbitsStartApartWhereverTheStartPointIs) {
  for (double x0 : {0.1, -3.0, 1e6, 1e300, -1e308}) {
    // Both coordinates get the same value, so `x0` serves below as the yardstick for y1 too.
    const OrbitPlan p = plan(x0, x0);
    double x = 0, y = 0, x1 = 0, y1 = 0;
    orbit_start(p, 0, x, y);
    orbit_start(p, 1, x1, y1);
    EXPECT_EQ(x, x0) << "orbit 0 is the screen's own";
    EXPECT_NE(x1, x0) << x0;
    EXPECT_NE(y1, x0) << x0;
    // The allowed offset grows with the start point: 1e-6 at 0.1, but 1e294 at 1e300, where a
    // fixed 1e-6 would be lost in rounding and the orbits would coincide.
    EXPECT_LE(std::fabs(x1 - x0), 1e-6 * std::max(1.0, std::fabs(x0))) << x0;
  }
}

// Each orbit spends 198 steps settling before it draws. One orbit of 198 points draws nothing and
// 199 leaves one to draw, while 792 points shared by 4 orbits are again 198 each.
TEST(BlankPoster, WhatCannotDrawIsToldBeforeTheWork) {
  const struct {
    OrbitPlan plan;
    const char* refusal;  // null: it can draw
  } cases[] = {
      {plan(0.1, 0.1), nullptr},
      {plan(0.1, 0.1, 0.765145, 198, 1), "the orbit settles for 198 steps"},
      {plan(0.1, 0.1, 0.765145, 199, 1), nullptr},
      {plan(0.1, 0.1, 0.765145, 4 * 198, 4), "each of the 4 orbits settles"},
      {plan(1e308, 0.1), "leaves the finite numbers"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(orbits_can_draw(c.plan, error), c.refusal == nullptr) << error;
    if (c.refusal) {
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
  }
}

TEST(BlankPoster, CountsWithNothingLitAreRefusedAndAFewLitOnesWarned) {
  const OrbitPlan p = plan(0.1, 0.1);
  const struct {
    int lit;
    bool drawn;
    const char* said;  // on stderr
  } cases[] = {
      {0, false, ""},
      {1, true, "velmorix render: warning: only 1 pixel of the poster is lit"},
      {few_lit_pixels - 1, true, "only 63 pixels of the poster are lit"},
      {few_lit_pixels, true, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::uint32_t> counts(64 * 48, 0);
    // Steps of 37 light separate pixels: with 64 lit the last index is 63 * 37 = 2331, inside the
    // 3072 of the grid.
    for (int i = 0; i < c.lit; ++i) counts[i * 37] = 5;
    std::string error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(counts_show_something(p, 1, counts.data(), error), c.drawn) << c.lit;
    const std::string said = testing::internal::GetCapturedStderr();
    if (!c.drawn) {
      EXPECT_NE(error.find("no point of the orbits falls inside the window -1.8,1.8,-1.5,1.5"), std::string::npos)
          << error;
    }
    // Silence needs its own check, because the search below finds an empty string in any text.
    EXPECT_EQ(said.empty(), *c.said == 0) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
}
