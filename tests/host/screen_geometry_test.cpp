// A screen saver's pictures on several monitors, and a dialog centred on its owner.
#include "host/screen_geometry.h"

#include <gtest/gtest.h>

TEST(ScreenGeometry, OnePictureOnEachMonitorNotAcrossTheSeam) {
  const Size vga{640, 480};  // 4:3
  // Desktop rectangles are left, top, right, bottom and may be negative; placements are x, y,
  // width, height, counted from the window's top left corner.
  struct Case {
    const char* desktop;
    std::vector<DesktopRect> monitors;
    DesktopRect window;
    std::vector<Placement> pictures;
  };
  // On the 1920 by 1080 monitor a 4:3 picture is 1440 wide, leaving (1920 - 1440) / 2 = 240 at
  // each side. With the window starting at -1280, -200, the primary's picture lands at 1280, 200.
  const Case cases[] = {
      {"one monitor", {{0, 0, 1024, 768}}, {0, 0, 1024, 768}, {{0, 0, 1024, 768}}},
      {"two side by side, of two sizes",
       {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}},
       {0, 0, 3200, 1080},
       {{240, 0, 1440, 1080}, {1920, 32, 1280, 960}}},
      {"the second left of and above the primary",
       {{0, 0, 1024, 768}, {-1280, -200, 0, 824}},
       {-1280, -200, 1024, 824},
       {{1280, 200, 1024, 768}, {0, 32, 1280, 960}}},
      {"one above the other", {{0, 0, 800, 600}, {0, 600, 800, 1200}}, {0, 0, 800, 1200},
       {{0, 0, 800, 600}, {0, 600, 800, 600}}},
      {"a monitor of no size is left out", {{0, 0, 800, 600}, {800, 0, 800, 600}}, {0, 0, 800, 600},
       {{0, 0, 800, 600}}},
      {"no monitor listed: the window", {}, {0, 0, 1600, 600}, {{400, 0, 800, 600}}},
  };
  // Whole lists are compared, so the pictures must come in the order of the monitors.
  for (const Case& c : cases) EXPECT_EQ(monitor_placements(vga, c.monitors, c.window), c.pictures) << c.desktop;
}

TEST(ScreenGeometry, ADialogIsCentredOnItsOwnerAndKeptOnItsMonitor) {
  const DesktopRect work{0, 0, 1920, 1040};
  struct Case {
    const char* where;
    DesktopRect owner;
    DesktopRect dialog;
  };
  // Centred first, then pushed back inside: the owner from 1800 to 2400 has its middle at 2100,
  // which puts the dialog's left at 1900, and the work area's right edge moves it to 1920 - 400 =
  // 1520.
  const Case cases[] = {
      {"the screen itself", work, {760, 420, 1160, 620}},
      {"a window", {100, 100, 700, 500}, {200, 200, 600, 400}},
      {"an owner smaller than the dialog", {1000, 500, 1100, 560}, {850, 430, 1250, 630}},
      {"an owner past the right and bottom edges", {1800, 1000, 2400, 1400}, {1520, 840, 1920, 1040}},
      {"an owner past the left and top edges", {-500, -300, 100, 100}, {0, 0, 400, 200}},
  };
  for (const Case& c : cases) EXPECT_EQ(centred_window({400, 200}, c.owner, work), c.dialog) << c.where;
  // When both edges cannot be kept, the left and top ones win and the dialog runs over the right
  // and bottom.
  EXPECT_EQ(centred_window({2400, 1200}, work, work), (DesktopRect{0, 0, 2400, 1200})) << "too big: its top left shows";
}
