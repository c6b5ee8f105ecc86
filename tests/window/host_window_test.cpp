// SDL's window as a front end of its own uses it: its true-colour frame shown whole, and its
// keys as HID usages, with no emulated PC behind it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/own_display.h"
#include "tests/support.h"
#include "tests/window/window_run.h"
#include "window/sdl_window.h"

namespace {

// Records the usage of each key event and claims no text follows; the other callbacks are empty
// because the test looks at keys alone.
struct Typed final : WindowInput {
  std::vector<int> usages;
  bool key(const HostKey& key, bool& text_follows) override {
    usages.push_back(key.usage);
    text_follows = false;
    return false;
  }
  void text(std::string_view) override {}
  void button(int, bool) override {}
  void came() override {}
  void close() override {}
};

TEST(HostWindow, AFrontEndsFrameIsShownAndItsKeysReachIt) {
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  ::setenv("DISPLAY", display.name().c_str(), 1);
  std::string error;
  // DISPLAY has to be set before this call, or the window would open on whatever display the
  // environment named.
  std::unique_ptr<HostWindow> window = open_sdl_window({640, 400}, false, error);
  ASSERT_TRUE(window) << error;
  window->set_title("VELMORIX front end");
  const std::string on_display = "DISPLAY=" + display.name() + " timeout 10 ";
  std::string id;
  Typed typed;
  Screenshot shot;
  // Each pass handles input and redraws, then advances one stage: find the window's id, photograph
  // it until the colour shows, send x, and leave once a key arrives. If time runs out, the checks
  // below tell which stage was not reached.
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;) {
    window->handle_input(typed);
    bool whole = false;
    ASSERT_TRUE(window->prepare(whole));
    const Size size = window->drawing_size();
    if (std::uint32_t* pixels = size.width > 0 ? window->frame(size) : nullptr) {
      // Below the top byte FF lie 20, C0 and 40, the same red, green and blue the screenshot is
      // compared with.
      for (int i = 0; i < size.width * size.height; ++i) pixels[i] = 0xFF20C040u;  // a true colour
      window->present_whole({0, 0, size.width, size.height});
    }
    if (id.empty()) {
      id = output_of(on_display + "xdotool search --onlyvisible --name '^VELMORIX front end' 2>/dev/null");
      // Keeps the first id if several lines come back; with no newline, npos keeps the whole
      // string.
      id = id.substr(0, id.find('\n'));
    } else if (shot.width == 0) {
      std::string path = temporary_directory("host-window") + "/shot.png";
      std::system((on_display + "import -window " + id + " png:" + path + " >/dev/null 2>&1").c_str());
      if (read_rgb_png(path, shot) && shot.share(40, 12, {0x20, 0xC0, 0x40}) > 0.9) {
        // The key is sent once: shot.width now stays above 0, so later passes only wait for the
        // key to arrive.
        std::system((on_display + "xdotool key --window " + id + " x >/dev/null 2>&1").c_str());
      } else {
        // A picture may have been read but not yet be green; clearing it brings the width back to
        // 0, so the next pass takes another.
        shot = {};
      }
    } else if (!typed.usages.empty()) {
      break;
    }
    window->wait(20);
  }
  ASSERT_FALSE(id.empty()) << "no window appeared";
  EXPECT_GT(shot.width, 0) << "the frame was not shown";
  // HID usages number the letters from a = 4, so x, the 24th, is 4 + 23 = 27. The list must hold
  // exactly that one entry.
  EXPECT_EQ(typed.usages, std::vector<int>{27}) << "x's HID usage";
}

}  // namespace
