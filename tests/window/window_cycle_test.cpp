// One interactive cycle in a real window on a virtual X display, typed with xdotool.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "tests/window/window_run.h"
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
// The dialogue's backdrop gone: the picture's graphics mode.
bool picture(const Screenshot& s) { return s.share(5, 3, light_magenta) < 0.01 && s.share(75, 23, light_magenta) < 0.01; }

// Polls for what the program should do soon, for up to 20 seconds (times the patience factor).
bool soon(const std::function<bool()>& done) {
  for (auto end = std::chrono::steady_clock::now() + 20s * patience_factor(); std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return done();
}

// The test's stderr goes to a file for as long as this lives, and to a child forked meanwhile.
class StderrToFile {
 public:
  explicit StderrToFile(const std::string& path) : saved_(dup(2)) {
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, 2);
    close(file);
  }
  ~StderrToFile() {
    dup2(saved_, 2);
    close(saved_);
  }
  StderrToFile(const StderrToFile&) = delete;
  StderrToFile& operator=(const StderrToFile&) = delete;

 private:
  int saved_;
};

// The first whole --stats line of an attractor in the file, or "".
std::string attractor_figures(const std::string& path) {
  std::string all = file_contents(path);
  std::size_t at = all.find("stats: kind=attractor ");
  std::size_t end = at == std::string::npos ? at : all.find('\n', at);
  return end == std::string::npos ? "" : all.substr(at, end - at);
}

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

// Under --speed=auto, the default, a picture develops at the period's pace, which Ctrl+F12
// raises while it runs: the title and the figures name it, and no more steps are made.
TEST(InteractiveWindow, AutoPacesAPictureAt30000AndCtrlF12RaisesIt) {
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  struct Case {
    std::vector<std::string> keys;  // while the picture runs
    const char* title;
    long pace;
  } cases[] = {
      {{}, "VELMORIX  30000 steps/s", 30000},
      {{"ctrl+F12"}, "VELMORIX  60000 steps/s", 60000},
  };
  for (const Case& c : cases) {
    std::string dir = temporary_directory("window-pace");
    std::optional<WindowRun> run;
    {
      StderrToFile figures(dir + "/stderr.txt");
      run.emplace(display.name(), dir, std::vector<std::string>{"--stats"});
    }
    ASSERT_TRUE(run->find_window());
    auto title = [&] {
      std::string name = output_of("DISPLAY=" + display.name() + " xdotool getwindowname " + run->window());
      return name.substr(0, name.find('\n'));
    };
    run->keys({"t", "Escape", "b", "d", "Return", "Return", "a", "a", "a", "a"});
    run->keys(std::vector<std::string>(8, "Return"));
    Screenshot shot;
    ASSERT_TRUE(run->wait_for(dialogue_with_exponent, shot)) << "the dialogue";
    run->keys({"a"});
    ASSERT_TRUE(run->wait_for(picture, shot)) << "the picture";
    run->keys(c.keys);
    EXPECT_TRUE(soon([&] { return title() == c.title; })) << title();
    run->keys({"x"});
    std::string line;
    ASSERT_TRUE(soon([&] { return !(line = attractor_figures(dir + "/stderr.txt")).empty(); })) << "no figures";
    long steps = 0, pace = 0;
    double seconds = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "stats: kind=attractor mode=%*s steps=%ld seconds=%lf rate=%*s speed=%ld", &steps,
                          &seconds, &pace),
              3)
        << line;
    EXPECT_EQ(pace, c.pace) << line;
    EXPECT_LE(steps, 2 * c.pace * seconds + 1000) << "faster than its pace: " << line;
  }
}
