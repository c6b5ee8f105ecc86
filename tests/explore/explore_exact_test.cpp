// The atlas at rest against render: the map pane is render's map of its region, the pinned
// attractor at its full budget render's smooth poster of its point.
#include <cstring>

#include "tests/explore/explore_support.h"

namespace {

// A difference in length is added byte by byte, so pictures of unequal size can't come out as 0:
// lengths 6 and 9 give at least 3.
std::size_t differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
  return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

}  // namespace

TEST_F(ExploreRun, TheMapAtRestIsRendersMapOfItsRegionPixelForPixel) {
  const struct {
    const char* size;
    std::vector<std::string> view;
    const char* events;
  } cases[] = {
      {"400x260", {}, "<idle 300><dump>"},
      {"260x420", {"--formula=alpha"}, "<wheel 130,100,5><drag 100,100,140,70><idle 1000><dump>"},
      {"333x211", {"--formula=gamma", "--region=-2.9,-1.3,-2.2,-1.1"}, "<wheel 40,150,-2><Right><idle 1000><dump>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<std::string> options = c.view;
    options.push_back(std::string("--size=") + c.size);
    options.push_back(std::string("--events=") + c.events);
    const std::string name = std::string("map-") + c.size;
    const RunResult run = explore(name, options);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    const PaneLine pane = pane_line(description(name, 1), "map");
    // Checked before the pixels, because a pane that is still being refined need not equal
    // render's map.
    ASSERT_EQ(pane.rest, "exact=1");
    const Picture poster = render(pane, {});
    ASSERT_EQ(poster.width, pane.w);
    ASSERT_EQ(poster.height, pane.h);
    EXPECT_EQ(differences(cut(dump(name, 1), pane), poster.rgb), 0u);
  }
}

TEST_F(ExploreRun, ThePinnedAttractorAtItsFullBudgetIsRendersSmoothPoster) {
  // Near the Standard formula's offered constants, where the orbit is chaotic.
  const RunResult run = explore("pin", {"--size=360x200", "--region=-1,-0.9,2.83,2.93", "--colours=red-yellow",
                                        "--events=<click 90,90><idle 2000><dump>"});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const PaneLine pane = pane_line(description("pin", 1), "attractor");
  const Picture poster = render(pane, {"--look=smooth"});
  ASSERT_EQ(poster.kind, PngKind::Rgb16);
  std::vector<std::uint8_t> narrowed(poster.wide.size());
  // Narrows 16 bits to 8, rounding to the nearest: the added 32767 is half the divisor. 100 gives
  // 58267 / 65535 = 0, 200 gives 83767 / 65535 = 1, and 65535 gives 255.
  for (std::size_t i = 0; i < narrowed.size(); ++i) narrowed[i] = static_cast<std::uint8_t>((poster.wide[i] * 255u + 32767u) / 65535u);
  const std::vector<std::uint8_t> shown = cut(dump("pin", 1), pane);
  EXPECT_EQ(differences(shown, narrowed), 0u);
  // Two black panes would be equal too, so the pixels that are not black are counted as well. The
  // + binds tighter than the >, so each pixel adds 0 or 1.
  std::size_t lit = 0;
  for (std::size_t i = 0; i < shown.size(); i += 3) lit += shown[i] + shown[i + 1] + shown[i + 2] > 0;
  // There are three bytes to a pixel, so size() / 3 / 10 is a tenth of the pane's pixels.
  EXPECT_GT(lit, shown.size() / 3 / 10) << "a recognisable attractor covers a tenth of its pane";
}
