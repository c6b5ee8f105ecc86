// The first and last screens in a real window on a virtual X display: the graphics title with its
// three credit groups, the exit picture with its points, closing the window there, and the
// Windows question answered with a real click.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/video.h"
#include "host/monitor.h"
#include "tests/window/window_run.h"
#include "tests/support.h"

namespace {

// The screenshot's pixels of a frame of the given size, where the window shows it.
struct FrameView {
  const Screenshot& shot;
  Size frame;
  Placement place = place_frame(display_size(frame), {shot.width, shot.height});

  const unsigned char* at(int x, int y) const {
    int px = place.x + (2 * x + 1) * place.width / (2 * frame.width);
    int py = place.y + (2 * y + 1) * place.height / (2 * frame.height);
    return &shot.pixels[(std::size_t(py) * shot.width + px) * 3];
  }
  // Share of the frame's pixels in [left, right) x [top, bottom) that pass the test.
  template <typename Test>
  double share(int left, int top, int right, int bottom, Test test) const {
    long passed = 0, all = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x, ++all) passed += test(at(x, y));
    return all ? double(passed) / all : 0.0;
  }
};

bool lit(const unsigned char* p) { return p[0] + p[1] + p[2] > 30; }

// The power-on palette's entry, as the window shows it.
Rgb default_colour(int index) {
  power_on();
  std::uint8_t r, g, b;
  dac_read(static_cast<std::uint8_t>(index), r, g, b);
  platform_stop();
  auto eight = [](int v) { return (v << 2) | (v >> 4); };
  return {eight(r), eight(g), eight(b)};
}

struct Group {
  Rgb colour;
  int left, top, right, bottom;  // the box of its lines on the 640 x 480 screen
};

// The end of the title: the three groups, each in its colour, and nothing else lit.
bool title_with_three_groups(const Screenshot& shot, const Group (&groups)[3]) {
  FrameView view{shot, {640, 480}};
  long lit_outside = 0;
  for (int y = 0; y < 480; y += 2)
    for (int x = 0; x < 640; x += 2) {
      bool inside = false;
      for (const Group& g : groups) inside |= x >= g.left && x < g.right && y >= g.top && y < g.bottom;
      lit_outside += !inside && lit(view.at(x, y));
    }
  if (lit_outside > 0) return false;
  for (const Group& g : groups) {
    auto near = [&](const unsigned char* p) {
      return std::abs(p[0] - g.colour.r) + std::abs(p[1] - g.colour.g) + std::abs(p[2] - g.colour.b) < 60;
    };
    if (view.share(g.left, g.top, g.right, g.bottom, near) < 0.1) return false;
  }
  return true;
}

// The landscape in the lower 128 rows of mode 13h, and a few yellowish points in the black sky.
bool exit_picture_with_points(const Screenshot& shot) {
  FrameView view{shot, {320, 200}};
  auto point = [](const unsigned char* p) { return p[0] > 180 && p[1] > 150 && p[2] < 210; };
  double land = view.share(0, 100, 320, 200, lit);
  double sky_points = view.share(0, 0, 320, 72, point), sky_lit = view.share(0, 0, 320, 72, lit);
  return land > 0.9 && sky_points > 20.0 / (320 * 72) && sky_lit < 0.01;
}

bool teletype_question(const Screenshot& shot) {
  FrameView view{shot, {640, 480}};
  return view.share(0, 16, 480, 32, lit) > 0.05 && view.share(0, 200, 640, 480, lit) == 0;
}

}  // namespace

TEST(FirstAndLastScreensWindow, TitleWithItsThreeGroupsThenTheExitPictureWithItsPoints) {
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  const Group groups[3] = {{default_colour(95), 54, 170, 54 + 24 * 8, 230 + 16},
                           {default_colour(85), 412, 230, 412 + 20 * 8, 310 + 16},
                           {default_colour(90), 256, 340, 256 + 17 * 8, 380 + 16}};
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  WindowRun run(display.name(), temporary_directory("window-title"));
  ASSERT_TRUE(run.find_window());
  Screenshot shot;
  EXPECT_TRUE(run.wait_for([&](const Screenshot& s) { return title_with_three_groups(s, groups); }, shot))
      << "the title's end: the credits alone";
  run.keys({"t", "Escape", "Escape"});  // the title, the help page, the mode menu
  EXPECT_TRUE(run.wait_for(exit_picture_with_points, shot)) << "the exit picture";
  run.keys({"q"});
  EXPECT_EQ(run.exit_code(), 0);
}

TEST(FirstAndLastScreensWindow, ClosingTheWindowDuringTheExitPictureEndsWithExitCodeZero) {
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  WindowRun run(display.name(), temporary_directory("window-close"));
  ASSERT_TRUE(run.find_window());
  run.keys({"t", "Escape", "Escape"});
  Screenshot shot;
  ASSERT_TRUE(run.wait_for(exit_picture_with_points, shot)) << "the exit picture";
  EXPECT_TRUE(close_window(display.name(), run.window()));
  EXPECT_EQ(run.exit_code(), 0);
}

TEST(FirstAndLastScreensWindow, TheWindowsQuestionAnsweredWithAClick) {
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  WindowRun run(display.name(), temporary_directory("window-windows"), {"--windows"});
  ASSERT_TRUE(run.find_window());
  Screenshot shot;
  ASSERT_TRUE(run.wait_for(teletype_question, shot)) << "the question in mode 12h";
  run.click();
  EXPECT_EQ(run.exit_code(), 1);
}
