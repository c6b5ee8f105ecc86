// Closing the window at any moment ends the program with exit code 0, promptly, and a save
// that has begun is finished first.
#include <gif_lib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/window/window_run.h"
#include "tests/support.h"

namespace {

using namespace std::chrono_literals;

const std::vector<std::string> title{"t"};
const std::vector<std::string> help = {"t", "Escape"};  // to the mode menu
const std::vector<std::string> standard_picture = {"t", "Escape", "b", "d", "Return", "Return", "a", "a", "a", "a",
                                                   "Return", "Return", "Return", "Return", "Return", "Return",
                                                   "Return", "Return", "a"};

std::vector<std::string> then(std::vector<std::string> keys, const std::vector<std::string>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// The velmori file the save wrote, whole: giflib reads every byte of it.
bool whole_gif(const std::string& path, int width, int height) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return false;
  bool whole = DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1 && gif->SWidth == width && gif->SHeight == height;
  DGifCloseFile(gif, &error);
  return whole;
}

}  // namespace

TEST(WindowClose, AtAnyMomentTheProgramEndsWithExitCodeZero) {
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  struct Step {
    std::vector<std::string> keys;
    std::chrono::milliseconds pause;  // for the program to get there; the dialogue takes its time
  };
  const Step to_picture{standard_picture, 7s};  // each menu choice is shown for a second
  struct Moment {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<Step> steps;
    bool saved = false;
  } moments[] = {
      {"the title", {}, {{{}, 300ms}}},
      {"the help pages", {}, {{title, 500ms}}},
      {"the mode menu", {}, {{help, 500ms}}},
      {"the dialogue", {}, {{then(help, {"b", "d", "Return"}), 1s}}},
      {"an attractor", {}, {to_picture}},
      {"a map, its workers running", {"--threads=2"},
       {{{"t", "Escape", "e", "c", "Return", "Return", "a", "b", "a"}, 4s}, {{"x"}, 1500ms}}},
      {"the save tune", {}, {to_picture, {{"x"}, 700ms}, {{"Tab"}, 0ms}}, true},
      {"the result box", {}, {to_picture, {{"x"}, 700ms}, {{"Tab"}, 1s}, {{"x"}, 700ms}}, true},
      {"the exit animation", {}, {{then(help, {"Escape"}), 800ms}}},
  };
  for (const Moment& m : moments) {
    OwnDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    std::string dir = temporary_directory("window-close-moment");
    WindowRun run(display.name(), dir, m.arguments);
    ASSERT_TRUE(run.find_window()) << m.name;
    for (const Step& step : m.steps) {
      run.keys(step.keys);
      std::this_thread::sleep_for(step.pause);
    }
    ASSERT_TRUE(run.running()) << m.name << ": ended before the close";
    ASSERT_TRUE(close_window(display.name(), run.window())) << m.name;
    EXPECT_EQ(run.exit_code(3s), 0) << m.name;
    if (m.saved) {
      EXPECT_TRUE(whole_gif(dir + "/velmori1.gif", 640, 480)) << m.name << ": the save was cut short";
    }
  }
}
