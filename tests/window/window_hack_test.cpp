// The screen saver's way in: automatic pictures drawn into a window that another client made,
// as the daemons' previews do, on an X display of the test's own.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/monitor.h"
#include "tests/window/window_hack_x11.h"
#include "tests/child_process.h"
#include "tests/window/window_run.h"
#include "tests/support.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// velmorix with its stderr kept, on the given display, with the daemons' environment.
class HackRun {
 public:
  HackRun(const std::string& display, const std::vector<std::string>& arguments)
      : state_(temporary_directory("hack")), err_(state_ + "/stderr.txt"), child_(with_program(arguments), [&] {
          int fd = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
          dup2(fd, 2);
          setenv("DISPLAY", display.c_str(), 1);
          setenv("XDG_STATE_HOME", state_.c_str(), 1);  // not the user's picture history
          unsetenv("SDL_AUDIODRIVER");  // the hack opens no sound at all
          // Under the sanitizers, the list of leaks suppressed would be the only thing said.
          const char* lsan = std::getenv("LSAN_OPTIONS");
          setenv("LSAN_OPTIONS", (std::string(lsan ? lsan : "") + ":print_suppressions=0").c_str(), 1);
        }) {}
  void signal(int number) { child_.signal(number); }
  // The exit code, once it has ended within `patience`; -1 if it has not.
  int exit_code(std::chrono::milliseconds patience) { return child_.exit_code(patience * patience_factor()); }
  bool running() { return child_.running(); }
  std::string errors() const { return file_contents(err_); }

 private:
  std::string state_, err_;
  ChildProcess child_;
};

bool black(const unsigned char* p) { return p[0] < 8 && p[1] < 8 && p[2] < 8; }

struct Look {
  long lit = 0;      // pixels of the picture: not black, inside its place
  long outside = 0;  // pixels that are not black outside the place: margins not painted black
  long place = 0;    // pixels inside the place
};

// A picture in black margins: some lit pixels, on black, and none outside. The window's own
// background, before the hack paints, is lit all over.
bool painted(const Look& l, long at_least) { return l.lit > at_least && l.lit < l.place / 2 && l.outside == 0; }

// The picture of mode 101h placed as the window shows it: filling it, at 4:3.
Look look(const Screenshot& shot) {
  Placement place = fill_frame({640, 480}, {shot.width, shot.height});
  Look seen;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      bool inside = x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
      bool lit = !black(&shot.pixels[(std::size_t(y) * shot.width + x) * 3]);
      if (inside) ++seen.place;
      if (lit) ++(inside ? seen.lit : seen.outside);
    }
  return seen;
}

// The pixels that differ between two shots of one size.
long changed_pixels(const Screenshot& a, const Screenshot& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  long changed = 0;
  for (std::size_t i = 0; i < a.pixels.size(); i += 3)
    changed += a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] || a.pixels[i + 2] != b.pixels[i + 2];
  return changed;
}

// Waits up to 20 seconds for a screenshot that shows it.
bool wait_for(ForeignWindow& window, HackRun& run, const std::function<bool(const Look&)>& shown, Look& last) {
  for (auto end = Clock::now() + 20s * patience_factor(); Clock::now() < end && run.running();) {
    last = look(window.screenshot());
    if (shown(last)) return true;
    std::this_thread::sleep_for(200ms);
  }
  return false;
}

}  // namespace

TEST(HackWindow, DrawsADevelopingPictureIntoTheWindowItIsGivenAndEndsAtSigterm) {
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  ForeignWindow window(display.name());
  ASSERT_TRUE(window.made());
  HackRun run(display.name(), {"--window-id", window.id()});
  Look first;
  ASSERT_TRUE(wait_for(window, run, [](const Look& l) { return painted(l, 50); }, first))
      << "a picture in black margins: lit " << first.lit << ", not black outside " << first.outside << "\n"
      << run.errors();
  // Each visit steps a pixel one shade on, so the picture changes though an attractor of few
  // pixels has soon lit all it ever lights; one whose every pixel has reached the ramp's end
  // changes with the next picture. So: until it changes, however busy the machine.
  const Screenshot before = window.screenshot();
  Screenshot after = before;
  for (auto end = Clock::now() + 60s * patience_factor(); Clock::now() < end && run.running();) {
    std::this_thread::sleep_for(200ms);
    after = window.screenshot();
    if (changed_pixels(before, after) != 0) break;
  }
  Look later = look(after);
  EXPECT_GT(changed_pixels(before, after), 0) << "the picture develops";
  EXPECT_EQ(later.outside, 0);
  EXPECT_EQ(window.mapped_top_levels(), 1) << "no window of velmorix's own";

  // Another size, another place: the margins black again, none of the old picture left in them.
  window.resize(1000, 1000);
  Look grown;
  EXPECT_TRUE(wait_for(window, run, [](const Look& l) { return painted(l, 200); }, grown))
      << "lit " << grown.lit << ", not black outside " << grown.outside;

  auto sent = Clock::now();
  run.signal(SIGTERM);
  EXPECT_EQ(run.exit_code(1s), 0);
  EXPECT_LT(Clock::now() - sent, 1s * patience_factor());
  EXPECT_EQ(run.errors(), "");
}

// Start-up text (here the Windows question and the coprocessor warning, which wait for an
// answer that never comes) does not reach the daemon's window; neither does the end.
TEST(HackWindow, NoTextScreenIsShownAndEachOfTheDaemonsSignalsEndsIt) {
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  ForeignWindow window(display.name(), 800, 600);
  ASSERT_TRUE(window.made());
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    HackRun run(display.name(), {"--window-id=" + window.id(), "--windows", "--no-fpu"});
    Look seen;
    std::this_thread::sleep_for(1500ms);
    seen = look(window.screenshot());
    EXPECT_EQ(seen.lit + seen.outside, 0) << "all black";
    run.signal(signal);
    EXPECT_EQ(run.exit_code(1s), 0) << signal;
    EXPECT_EQ(run.errors(), "") << signal;
  }
}

// As the daemons do it: the window destroyed alone, or right after SIGTERM, before the end.
TEST(HackWindow, AWindowThatVanishesEndsItQuietly) {
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  for (bool signalled : {false, true}) {
    ForeignWindow window(display.name());
    ASSERT_TRUE(window.made());
    HackRun run(display.name(), {"-window-id", window.id()});
    Look first;
    ASSERT_TRUE(wait_for(window, run, [](const Look& l) { return painted(l, 50); }, first))
        << run.errors();
    if (signalled) run.signal(SIGTERM);
    window.destroy();
    EXPECT_EQ(run.exit_code(2s), 0) << signalled;
    EXPECT_EQ(run.errors(), "") << signalled;
  }
}

TEST(HackWindow, AWindowThatIsNotThereIsRefused) {
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  HackRun run(display.name(), {"--window-id=0x1ffffff0"});
  EXPECT_EQ(run.exit_code(10s), 2);
  std::string said = run.errors();
  EXPECT_NE(said.find("no X window 0x1ffffff0"), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
}

// Nothing, or where there is no sound device the one line that says so in the program's name:
// never a library's own complaints (ALSA's, through SDL).
bool only_why_silent(const std::string& said) {
  const std::string lead = "velmorix: no sound (";
  return said.empty() || (said.rfind(lead, 0) == 0 && said.find('\n') == said.size() - 1 && said.ends_with(")\n"));
}

// In a window of its own too: a user without sound learns why once, and nothing else is said on
// stderr; a signal ends the run with exit 0.
TEST(QuietWindow, NoLibraryNoiseAndSignalsEndItCleanly) {
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  for (const char* mode : {"a", ""}) {
    HackRun run(display.name(), {mode});
    std::this_thread::sleep_for(2s);
    run.signal(SIGTERM);
    EXPECT_EQ(run.exit_code(1s), 0) << mode;
    EXPECT_TRUE(only_why_silent(run.errors())) << mode << ": " << run.errors();
  }
}

// No pointer over automatic pictures; the question that waits for a click shows it.
TEST(QuietWindow, TheMouseCursorShowsOnlyWhereTheProgramReadsTheMouse) {
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  ForeignWindow pointer(display.name(), 10, 10);
  ASSERT_TRUE(pointer.made());
  for (bool question : {false, true}) {
    WindowRun run(display.name(), temporary_directory("cursor"),
                  question ? std::vector<std::string>{"--windows", "a"} : std::vector<std::string>{"a"});
    ASSERT_TRUE(run.find_window());
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(pointer.cursor_shown_over(run.window()), question) << (question ? "the question" : "the pictures");
  }
}
