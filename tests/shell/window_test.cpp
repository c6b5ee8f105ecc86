// One interactive cycle in a real window on a virtual X display, typed with xdotool.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/shell/window_run.h"
#include "tests/support.h"

namespace {

using namespace std::chrono_literals;

constexpr Rgb light_grey{0xAA, 0xAA, 0xAA};
constexpr Rgb magenta{0xAA, 0x00, 0xAA};
constexpr Rgb light_magenta{0xFF, 0x55, 0xFF};
constexpr Rgb light_red{0xFF, 0x55, 0x55};
constexpr Rgb light_blue{0x55, 0x55, 0xFF};

// Box B of the dialogue, grey on the light magenta backdrop, with the exponent on row 16.
bool dialogue_with_exponent(const Screenshot& s) {
  return s.share(60, 10, light_grey) > 0.9 && s.share(40, 21, light_grey) < 0.1 && s.share(5, 3, light_magenta) > 0.1 &&
         s.share(14, 10, magenta) > 0.05 && s.share(69, 10, magenta) > 0.1 && s.share(20, 16, magenta) > 0.05;
}
bool summary(const Screenshot& s) { return s.share(5, 3, light_red) > 0.1 && s.share(40, 12, light_grey) > 0.5; }
bool menu(const Screenshot& s) { return s.share(5, 3, light_blue) > 0.1 && s.share(40, 18, light_grey) > 0.9; }

}  // namespace

TEST(InteractiveWindow, OneCycleTypedIntoTheWindow) {
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  WindowRun run(display.name(), temporary_directory("window"));
  ASSERT_TRUE(run.find_window());
  run.keys({"t", "Escape", "b", "d", "Return", "Return", "a", "a", "a", "a"});  // t ends the title
  run.keys(std::vector<std::string>(8, "Return"));
  Screenshot shot;
  ASSERT_TRUE(run.wait_for(dialogue_with_exponent, shot))
      << "the dialogue's box; inside grey " << shot.share(60, 10, light_grey) << ", shadow "
      << shot.share(69, 10, magenta) << ", exponent " << shot.share(20, 16, magenta);
  run.keys({"a"});
  std::this_thread::sleep_for(1s);
  run.keys({"x"});
  std::this_thread::sleep_for(300ms);
  run.keys({"x"});
  EXPECT_TRUE(run.wait_for(summary, shot)) << "the summary after the picture";
  run.keys({"x"});
  EXPECT_TRUE(run.wait_for(menu, shot)) << "the menu again";
  run.keys({"Escape"});
  run.keys({"q"});  // for the exit picture
  EXPECT_EQ(run.exit_code(), 0);
}

TEST(InteractiveWindow, AMapShowsItsRowsAsTheyComeAndClosingTheWindowEndsItAtOnce) {
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  // One thread, so that the map in 107h would take long enough to be seen half done.
  WindowRun run(display.name(), temporary_directory("window-map"), {"--threads=1"});
  ASSERT_TRUE(run.find_window());
  run.keys({"t", "Escape", "e", "c", "Return", "Return", "a", "b", "a"});  // t ends the title
  constexpr Rgb black{0, 0, 0};
  Screenshot shot;
  ASSERT_TRUE(run.wait_for([&](const Screenshot& s) { return s.share(40, 12, black) < 0.1 && s.share(40, 2, black) > 0.9; },
                           shot))
      << "the scale bar on black";
  run.keys({"x"});
  EXPECT_TRUE(run.wait_for([&](const Screenshot& s) { return s.share(40, 1, black) < 0.5; }, shot))
      << "the first rows of the map";
  EXPECT_GT(shot.share(40, 25, black), 0.9) << "the last rows are not there yet";
  ASSERT_TRUE(close_window(display.name(), run.window()));
  EXPECT_EQ(run.exit_code(3s), 0) << "the close ends the map and the program";
}
