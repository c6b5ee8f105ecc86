// The atlas of the Windows build under Wine: headless, its exact view at rest is the same
// build's render of that region pixel for pixel, and a scripted zoom's dumps decode; in its
// Win32 window on an X display of the test's own, the wheel and a key zoom, and Esc ends it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

#include "tests/explore/explore_support.h"
#include "tests/win32/wine.h"
#include "tests/window/window_run.h"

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

namespace {

using namespace std::chrono_literals;

// Until `done`, looking every 100 ms for up to a minute, while `child` runs.
template <class Done>
bool while_running(ChildProcess& child, Done done) {
  for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end && child.running();) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

// The width of the --region of the n-th printed map command; 0 before there is one.
double printed_width(const std::string& out, int n) {
  std::istringstream lines(out);
  int seen = 0;
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("--region=");
    if (line.find("--colours=map") == std::string::npos || at == std::string::npos || ++seen != n) continue;
    double amin = 0, amax = 0;
    std::sscanf(line.c_str() + at + 9, "%lf,%lf", &amin, &amax);
    return amax - amin;
  }
  return 0;
}

// velmorix.exe explore in its window on `display`, its output in dir/out.txt and dir/err.txt.
std::unique_ptr<ChildProcess> windows_explore(const std::string& dir, const std::string& display) {
  const std::string prefix = dir + "/prefix", home = prefix + "-home";
  std::vector<std::string> command{wine(), windows_binary(), "explore", "--size=640x400", "--stats",
                                   "--posters=" + dir, "--history=" + dir + "/history"};
  return std::make_unique<ChildProcess>(command, [=] {
    if (chdir(dir.c_str()) != 0) _exit(126);
    dup2(open((dir + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open((dir + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) unsetenv(name);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("WINEPREFIX", prefix.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", wine_overrides, 1);
  });
}

}  // namespace

TEST(WindowsBuild, ItsAtlasWindowShowsTheMapZoomsByWheelAndKeyAndEndsWithZeroOnEsc) {
  if (const std::string why = why_no_windows_build(); !why.empty()) GTEST_SKIP() << why;
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  if (std::system("command -v xdotool >/dev/null 2>&1 && command -v import >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no xdotool or no import (imagemagick)";
  const std::string dir = temporary_directory("windows-explore-window"), prefix = dir + "/prefix";
  // The prefix made before there is a display, so that no window of Wine's own shows on it.
  std::system((wine_environment(prefix) + "'" + wine() + "' '" + windows_binary() +
               "' explore --help </dev/null >/dev/null 2>&1").c_str());
  stop_wine_prefix(prefix);
  {
    OwnDisplay display("1024x768x24");
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    auto on_display = [&](const std::string& command) {
      return std::system(("DISPLAY=" + display.name() + " timeout 10 " + command + " >/dev/null 2>&1").c_str()) == 0;
    };
    std::unique_ptr<ChildProcess> run = windows_explore(dir, display.name());
    std::string id;
    ASSERT_TRUE(while_running(*run, [&] {
      id = output_of("DISPLAY=" + display.name() + " xdotool search --onlyvisible --name '^VELMORIX explore' 2>/dev/null");
      id = id.substr(0, id.find('\n'));
      return !id.empty();
    })) << file_contents(dir + "/err.txt");
    // Its loop runs once it reports a second, and its frame is drawn once the map pane has colours.
    ASSERT_TRUE(while_running(*run, [&] { return file_contents(dir + "/err.txt").find("frames=") != std::string::npos; }));
    Screenshot shot;
    EXPECT_TRUE(while_running(*run, [&] {
      std::filesystem::remove(dir + "/shot.png");
      on_display("import -window " + id + " png:" + dir + "/shot.png");
      if (!read_rgb_png(dir + "/shot.png", shot) || shot.width != 640 || shot.height != 400) return false;
      return drawn(std::vector<std::uint8_t>(shot.pixels.begin(), shot.pixels.begin() + 3 * 640 * 300));
    })) << "no map in the window";
    EXPECT_TRUE(on_display("xdotool windowfocus --sync " + id));
    EXPECT_TRUE(on_display("xdotool mousemove --window " + id + " 160 200 click 4 click 4 click 4 click 4 key m"));
    auto printed = [&](int n) { return printed_width(file_contents(dir + "/out.txt"), n); };
    ASSERT_TRUE(while_running(*run, [&] { return printed(1) > 0; })) << file_contents(dir + "/err.txt");
    EXPECT_NEAR(printed(1), 3.0, 0.01) << "four wheel steps of 2^(1/4) halve the -3..3 map";
    EXPECT_TRUE(on_display("xdotool key minus m"));
    ASSERT_TRUE(while_running(*run, [&] { return printed(2) > 0; }));
    EXPECT_NEAR(printed(2), 2 * printed(1), 0.01) << "- zooms out by 2";
    on_display("xdotool key Escape");  // the window may go before xdotool is done with it
    EXPECT_EQ(run->exit_code(60s), 0) << file_contents(dir + "/err.txt");
    stop_wine_prefix(prefix);  // Wine's desktop leaves the display first
  }
}
