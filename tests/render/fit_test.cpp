// --fit: random pictures framed on their figure, with the margin free and the figure centred.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/counts_file.h"
#include "render/fit.h"
#include "tests/scratch_directory.h"
#include "tests/support.h"

namespace {

using FitTest = ScratchDirectory;

// The first and one past the last index that leave `tail` of the visits beyond each end.
void extent(const std::vector<double>& sums, double tail, double& from, double& to) {
  // The tail is a fraction of this total, so the cut adapts to however many visits the picture
  // holds.
  double total = 0;
  for (double s : sums) total += s;
  std::size_t first = 0, last = sums.size();
  // Each loop adds the next sum before comparing and stops at the index that passes the tail. With
  // sums 0, 1, 8, 1, 0 and a tail of 0.15 the limit is 1.5, so from is 2 and to is 3.
  for (double below = 0; (below += sums[first]) <= tail * total;) ++first;
  for (double above = 0; (above += sums[last - 1]) <= tail * total;) --last;
  from = static_cast<double>(first);
  to = static_cast<double>(last);
}

}  // namespace

TEST_F(FitTest, TheFigureFillsThePosterBarItsMarginCentred) {
  // Small or off-centre in the automatic window (2, 7), against its top edge (20), a streak (19).
  struct Case {
    int seed;
    int width, height;
    const char* fit;
    // A fraction of each side, while --fit takes percent: both "10%" and a bare "2" are
    // percentages, and an empty fit expects the default of 5.
    double margin;
  };
  const Case cases[] = {{2, 320, 180, "", 0.05}, {7, 320, 180, "--fit=10%", 0.10}, {19, 200, 300, "", 0.05},
                        {20, 320, 180, "--fit=2", 0.02}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << " " << c.width << "x" << c.height << " " << c.fit);
    const std::string out = file(std::to_string(c.seed) + ".counts");
    // With --share=1/1 the output is a counts file, so the visits can be measured directly and no
    // colouring comes between.
    std::vector<std::string> args{"render", "--quiet", "--random", "--seed=" + std::to_string(c.seed),
                                  "--size=" + std::to_string(c.width) + "x" + std::to_string(c.height),
                                  "--share=1/1", "-o", out};
    if (*c.fit) args.push_back(c.fit);
    RunResult run = run_velmorix(args);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    CountsHeader header;
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(c.width) * c.height, 0);
    std::string error;
    ASSERT_TRUE(read_counts_file(out, header, &counts, error)) << error;
    // Every visit is added once to its column and once to its row, which lets extent() judge the
    // two directions separately.
    std::vector<double> columns(c.width, 0), rows(c.height, 0);
    for (int r = 0; r < c.height; ++r)
      for (int col = 0; col < c.width; ++col) {
        columns[col] += counts[static_cast<std::size_t>(r) * c.width + col];
        rows[r] += counts[static_cast<std::size_t>(r) * c.width + col];
      }
    double left, right, top, bottom;
    // One visit in ten thousand may lie beyond each end, so a few stray points do not decide where
    // the figure stops.
    extent(columns, 1e-4, left, right);
    extent(rows, 1e-4, top, bottom);
    // A pixel or two of rounding, and the first pass sees fewer points than the poster.
    const double slack_x = 2 + 0.01 * c.width, slack_y = 2 + 0.01 * c.height;
    // For 320 columns and a margin of 0.05 the slack is 5.2, so left must be at least 10.8 and
    // right at most 309.2.
    EXPECT_GE(left, c.margin * c.width - slack_x);
    EXPECT_LE(right, (1 - c.margin) * c.width + slack_x);
    EXPECT_GE(top, c.margin * c.height - slack_y);
    EXPECT_LE(bottom, (1 - c.margin) * c.height + slack_y);
    // Since right is one past the last column, width - right counts the free columns on that side
    // and compares directly with left.
    EXPECT_NEAR(left, c.width - right, slack_x) << "centred across";
    EXPECT_NEAR(top, c.height - bottom, slack_y) << "centred down";
    // Only the tighter direction has to fill its space, because a figure of another shape than the
    // poster leaves more room the other way.
    const double fill = std::max((right - left) / c.width, (bottom - top) / c.height);
    EXPECT_NEAR(fill, 1 - 2 * c.margin, 0.02) << "as large as the margin allows, one way";
  }
}

TEST(Fit, NoFigureWhereTheOrbitsSettleOnAPointOrLeaveTheNumbers) {
  struct Case {
    const char* what;
    std::int16_t formula;
    double a, b, c, x0;
    bool figure;
  };
  // In the third case 1e308 * 10 exceeds the largest double and becomes infinity, while 1e300 in
  // the fourth is still finite, so there the parameters themselves are all ordinary numbers.
  const Case cases[] = {
      {"a chaotic Beta", Beta, -2.7446979467427592, 1.5990648359948727, 0, 0.1, true},
      {"a fixed point", Beta, 0.1, 0.1, 0, 0.1, false},
      {"an orbit that is NaN from the start", Standard, 2, -2, 1, 1e308 * 10, false},
      {"amplitudes past every double", Standard, 2, -2, 1e300, 0.1, false},
  };
  for (const Case& c : cases) {
    ImageParameters p{};
    p.formula = c.formula;
    p.a = c.a, p.b = c.b, p.c = c.c, p.d = 1;
    p.x0 = c.x0, p.y0 = 0.1;
    Extent e{};
    EXPECT_EQ(figure_extent(p, 2, e), c.figure) << c.what;
  }
}
