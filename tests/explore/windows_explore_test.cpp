// The atlas of the Windows build under Wine: headless, its exact view at rest is the same
// build's render of that region pixel for pixel, and a scripted zoom's dumps decode.
#include <sys/wait.h>

#include <cstdio>
#include <set>

#include "tests/explore/explore_support.h"
#include "tests/win32/wine.h"

namespace {

std::string quoted(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) line += " '" + w + "'";
  return line;
}

// velmorix.exe with `args` in the prefix of `dir`, its stderr in dir/err.txt.
int windows_run(const std::string& dir, const std::vector<std::string>& args) {
  const std::string command = wine_environment(dir + "/prefix") + "'" + wine() + "' '" + windows_binary() + "'" +
                              quoted(args) + " </dev/null >/dev/null 2>'" + dir + "/err.txt'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string numbered(const std::string& dir, int n, const char* ending) {
  char name[16];
  std::snprintf(name, sizeof name, "/%04d", n);
  return dir + name + ending;
}

// More than a few colours: a map drawn, not a blank pane.
bool drawn(const std::vector<std::uint8_t>& rgb) {
  std::set<int> colours;
  for (std::size_t i = 0; i + 2 < rgb.size() && colours.size() < 8; i += 3)
    colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  return colours.size() >= 8;
}

}  // namespace

TEST(WindowsBuild, ItsAtlasHeadlessZoomsAndItsViewAtRestIsItsOwnRenderPixelForPixel) {
  if (const std::string why = why_no_windows_build(); !why.empty()) GTEST_SKIP() << why;
  const std::string dir = temporary_directory("windows-explore"), dumps = dir + "/dumps";
  std::filesystem::create_directories(dumps);
  const std::string events = "<wheel 90,150,3><dump><drag 90,150,140,120><dump><wheel 40,100,-2><Right><dump>"
                             "<idle 1500><dump>";
  ASSERT_EQ(windows_run(dir, {"explore", "--headless", "--size=333x211", "--formula=gamma",
                              "--region=-2.9,-1.3,-2.2,-1.1", "--events=" + events, "--dump=" + dumps}),
            0)
      << file_contents(dir + "/err.txt");
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    Picture shown;
    ASSERT_TRUE(read_picture(numbered(dumps, n, ".png"), shown)) << "the dump does not decode";
    EXPECT_EQ(shown.width, 333);
    EXPECT_EQ(shown.height, 211);
    const PaneLine map = pane_line(file_contents(numbered(dumps, n, ".txt")), "map");
    ASSERT_GT(map.w, 0) << file_contents(numbered(dumps, n, ".txt"));
    EXPECT_TRUE(drawn(cut(shown, map))) << "a blank map pane while zooming";
  }
  const std::string text = file_contents(numbered(dumps, 4, ".txt"));
  EXPECT_EQ(text.find('\r'), std::string::npos) << "the description is written as on Linux, without CRs";
  const PaneLine map = pane_line(text, "map");
  ASSERT_EQ(map.rest, "exact=1") << text;
  std::vector<std::string> render{"render", "--quiet"};
  render.insert(render.end(), map.options.begin(), map.options.end());
  render.insert(render.end(), {"--size=" + std::to_string(map.w) + "x" + std::to_string(map.h), "-o", dir + "/map.png"});
  ASSERT_EQ(windows_run(dir, render), 0) << file_contents(dir + "/err.txt");
  Picture shown, poster;
  ASSERT_TRUE(read_picture(numbered(dumps, 4, ".png"), shown));
  ASSERT_TRUE(read_picture(dir + "/map.png", poster));
  ASSERT_EQ(poster.width, map.w);
  ASSERT_EQ(poster.height, map.h);
  EXPECT_TRUE(cut(shown, map) == poster.rgb) << "the view at rest is not render's map of its region";
  stop_wine_prefix(dir + "/prefix");
}
