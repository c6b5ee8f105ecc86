// The map pane's lines: which old lines a new view keeps, and the order of the new ones.
#include "explore/map_lines.h"

#include <gtest/gtest.h>

namespace {

MapLines known(const std::vector<double>& values) {
  const std::size_t n = values.size();
  return {values, std::vector<char>(n, 1), std::vector<char>(n, 1)};
}

}  // namespace

TEST(MapLines, ANewViewKeepsEachOldLineWithinHalfAStepOfItsPlaceOnceAtMost) {
  const struct {
    std::vector<double> old, targets;
    double step;
    std::vector<int> from;
    std::vector<char> exact;
  } cases[] = {
      {{0, 1, 2, 3}, {0, 1, 2, 3}, 1, {0, 1, 2, 3}, {1, 1, 1, 1}},            // the same view
      {{0, 1, 2, 3}, {0.5, 1.5, 2.5, 3.5}, 1, {0, 1, 2, 3}, {0, 0, 0, 0}},    // half a step: still kept
      {{0, 1, 2, 3}, {0.6, 1.6, 2.6, 3.6}, 1, {1, 2, 3, -1}, {0, 0, 0, 0}},   // nearer the next one
      {{0, 1, 2, 3}, {0, 0.5, 1, 1.5}, 0.5, {0, -1, 1, -1}, {1, 0, 1, 0}},    // zoomed in: every other
      {{0, 1, 2, 3}, {0, 0.4, 0.8, 1.2}, 0.4, {0, -1, 1, -1}, {1, 0, 0, 0}},  // one old line serves one new
      {{0, 1, 2, 3}, {10, 11}, 1, {-1, -1}, {0, 0}},                          // far away
  };
  for (const auto& c : cases) {
    std::vector<int> from;
    const MapLines lines = reuse_lines(known(c.old), c.targets, c.step, from);
    EXPECT_EQ(from, c.from);
    EXPECT_EQ(lines.exact, c.exact);
    for (std::size_t i = 0; i < from.size(); ++i)
      EXPECT_EQ(lines.value[i], from[i] >= 0 ? c.old[from[i]] : c.targets[i]) << i;
  }
}

TEST(MapLines, AKeptLineOnItsTargetIsExactOnlyWhereItWasExact) {
  // An inexact line's pixels may have been left at lines across that have changed since.
  MapLines old = known({0, 1, 2, 3});
  old.exact = {1, 0, 1, 0};
  std::vector<int> from;
  const MapLines lines = reuse_lines(old, {0, 1, 2, 3}, 1, from);
  EXPECT_EQ(from, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(lines.exact, (std::vector<char>{1, 0, 1, 0}));
}

TEST(MapLines, GapsAreFilledLargestFirstAndShownByTheirNearestKnownLine) {
  MapLines lines{std::vector<double>(9, 0), std::vector<char>(9, 0), std::vector<char>(9, 0)};
  EXPECT_EQ(nearest_known(lines), std::vector<int>(9, -1));
  const std::vector<int> order = gap_lines(lines, 9, 2, 4);
  EXPECT_EQ(order.size(), 9u);
  EXPECT_EQ(order.front(), 4);  // the middle first, then each half's middle
  EXPECT_TRUE((order[1] == 1 && order[2] == 6) || (order[1] == 6 && order[2] == 1));
  lines.known[2] = lines.known[7] = 1;
  EXPECT_EQ(nearest_known(lines), (std::vector<int>{2, 2, 2, 2, 2, 7, 7, 7, 7}));
  EXPECT_EQ(largest_gap(lines), 5);
}
