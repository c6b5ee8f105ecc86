// The window back end in a real window on an X display of the test's own: the picture,
// the keys, the mouse, the window's size and shape, closing it, and running without a display.
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "headless/headless.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/platform.h"
#include "platform/program.h"
#include "platform/speed.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "window/window.h"
#include "host/monitor.h"
#include "tests/own_display.h"
#include "tests/window/window_test_close.h"
#include "tests/support.h"

// Plays the user from outside with xdotool and import, and compares what X shows with what the
// program reports. Some tests run the whole program as a Child and judge its picture, exit code
// and error text. The others start the platform in the test process with power_on_window and call
// the keyboard, mouse and video functions themselves. There the test thread is the program, so it
// waits through keep_waiting, which goes on calling delay_ms, and not by sleeping.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
// A limit and not a pause: the loops that use it poll and leave as soon as they have their answer,
// so a long patience costs time only when a test fails.
const auto patience = std::chrono::seconds(10) * patience_factor();  // for anything the window should do at once

// What a command prints, with its exit code dropped: a tool that fails gives whatever it had
// printed, often nothing, so callers judge by the text alone. The timeout keeps a hung tool from
// hanging the test.
std::string shell_output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(("timeout 10 " + command + " 2>/dev/null").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

// True only for exit code 0, so a command that the timeout had to end counts as failed too.
bool shell(const std::string& command) {
  return std::system(("timeout 10 " + command + " >/dev/null 2>&1").c_str()) == 0;
}

// The window of a process, once it has one.
std::string window_of(pid_t pid) {
  for (auto end = Clock::now() + patience; Clock::now() < end;) {
    std::istringstream ids(shell_output("xdotool search --onlyvisible --pid " + std::to_string(pid) + " --name '^VELMORIX'"));
    std::string id;
    // Takes the first id if there are several; empty output fails the extraction and leads to
    // another try.
    if (ids >> id) return id;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

Size window_size(const std::string& id) {
  std::string geometry = shell_output("xdotool getwindowgeometry " + id);
  Size size;
  std::size_t at = geometry.find("Geometry: ");
  // For example "Geometry: 720x540" gives 720 and 540; if the window has gone, the size stays as
  // it was initialised.
  if (at != std::string::npos) std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &size.width, &size.height);
  return size;
}

struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // The box around the pixels that are not black.
  int left = 0, top = 0, right = -1, bottom = -1;
  long lit = 0;
};

// Has import write the window to a PNG file, reads that back and measures the box of lit pixels.
// False if any step fails, and the shot is then not to be relied on.
bool screenshot(const std::string& id, Shot& shot) {
  std::string path = temporary_directory("shot") + "/window.png";
  if (!shell("import -window " + id + " png:" + path)) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Makes libpng convert whatever import wrote to three bytes a pixel, which the index below
  // counts on.
  image.format = PNG_FORMAT_RGB;
  // Callers pass the same shot again while they poll, so the count and box of the last try have to
  // go.
  shot = Shot{};
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  shot.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr)) return false;
  // Starts past the far edges, so that the first lit pixel sets all four sides. In an all black
  // picture 640 wide, left stays 640 and right -1, and right - left + 1 is -640: no width at all.
  shot.left = shot.width;
  shot.top = shot.height;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const unsigned char* p = &shot.rgb[(static_cast<std::size_t>(y) * shot.width + x) * 3];
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
      ++shot.lit;
      shot.left = std::min(shot.left, x);
      shot.right = std::max(shot.right, x);
      shot.top = std::min(shot.top, y);
      shot.bottom = std::max(shot.bottom, y);
    }
  return true;
}

// The velmorix binary as a child process; killed if a test leaves it running.
class Child {
 public:
  // Starts the program with this process's environment less the names in `unset`, its error output
  // going to a file. If it cannot be executed, the exit code is 127.
  Child(const std::vector<std::string>& arguments, const std::vector<std::string>& unset = {}) {
    stderr_path_ = temporary_directory("child") + "/stderr.txt";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      // The "=" makes the whole name count: DISPLAY removes "DISPLAY=:1" but neither "DISPLAY_X=1"
      // nor "WAYLAND_DISPLAY=...".
      auto named = [&](const std::string& name) { return entry.rfind(name + "=", 0) == 0; };
      if (std::none_of(unset.begin(), unset.end(), named)) env.push_back(entry);
    }
    std::vector<std::string> args = program_command();
    args.insert(args.end(), arguments.begin(), arguments.end());
    // These point into the strings of args and env, which must not change or go away before
    // execve.
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    // The argument and environment arrays are built before this, so that the child has nothing to
    // allocate between fork and execve.
    pid_ = ::fork();
    if (pid_ == 0) {
      int in = ::open("/dev/null", O_RDONLY), out = ::open("/dev/null", O_WRONLY);
      int err = ::open(stderr_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
  }

  // A child already waited for is left alone, since its process id may belong to another process
  // by now. Otherwise the wait after the kill leaves no zombie.
  ~Child() {
    if (pid_ <= 0 || exited_) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

  pid_t pid() const { return pid_; }

  // The exit code, or nothing if the child is still running after `wait`.
  std::optional<int> exit_code(std::chrono::milliseconds wait = patience) {
    for (auto end = Clock::now() + wait;;) {
      int status = 0;
      // Looked at before the clock, so even a wait of zero notices a child that has ended. This
      // also reaps the child, so its code can be had once.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // Death by a signal is told apart as a shell does it: SIGKILL, 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (Clock::now() >= end) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  std::string error_text() const {
    return file_contents(stderr_path_);
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  std::string stderr_path_;
};

// Each window test on a display of its own: its window alone there, with the focus and the
// pointer to itself. Each test is a process of its own, so DISPLAY is this test's.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here leaves the test body out as well, so no test runs without its display.
    if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
    display_ = std::make_unique<OwnDisplay>();
    ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", display_->name().c_str(), 1);
  }
  void TearDown() override { platform_stop(); }

  // The program's own window, in this process.
  std::string power_on_window(PlatformConfig config = {}) {
    platform_start(config, config.headless ? make_headless_backend : make_window_backend);
    return window_of(::getpid());
  }

  // Keeps the program's side going until `done` or the patience runs out.
  template <typename Done>
  bool keep_waiting(Done done) {
    // The condition comes before the delay, so one that already holds costs no time; the call
    // after the loop catches a change during the last delay.
    for (auto end = Clock::now() + patience; Clock::now() < end;) {
      if (done()) return true;
      delay_ms(20);
    }
    return done();
  }

  // Waits for `count` codes, not keys, as an extended key gives two. The result may be shorter or
  // longer than that, so comparing it with the expected codes finds both lost and surplus ones.
  std::vector<int> keys_typed(std::size_t count) {
    std::vector<int> codes;
    keep_waiting([&] {
      while (kb_hit()) codes.push_back(kb_read());
      return codes.size() >= count;
    });
    delay_ms(100);  // anything more that came would be wrong
    while (kb_hit()) codes.push_back(kb_read());
    return codes;
  }

  // Goes with the fixture, after TearDown, so the back end is stopped while its display object
  // still exists.
  std::unique_ptr<OwnDisplay> display_;
};

TEST_F(WindowTest, AutomaticModeShowsItsPictureAndEscEndsItWithExitCodeZero) {
  Child velmorix({"a"});
  std::string id = window_of(velmorix.pid());
  ASSERT_FALSE(id.empty()) << "no window appeared\n" << velmorix.error_text();
  Shot shot;
  bool drawn = false;
  for (auto end = Clock::now() + patience; !drawn && Clock::now() < end;)
    drawn = screenshot(id, shot) && shot.lit > 1000;
  EXPECT_TRUE(drawn) << "the window stayed black: " << shot.lit << " pixels lit";
  // The press alone: the program ends at it, and a release sent after it might find the window
  // gone already, which xdotool reports as a failure.
  ASSERT_TRUE(shell("xdotool keydown --window " + id + " Escape"));
  EXPECT_EQ(velmorix.exit_code(), std::optional<int>(0)) << velmorix.error_text();
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgramWithExitCodeZero) {
  Child velmorix({"a"});
  std::string id = window_of(velmorix.pid());
  ASSERT_FALSE(id.empty()) << "no window appeared\n" << velmorix.error_text();
  ASSERT_TRUE(ask_to_close(id));
  EXPECT_EQ(velmorix.exit_code(), std::optional<int>(0)) << velmorix.error_text();
}

// Outside the fixture, as it needs no display: all three variables are removed, so that none
// inherited from the tester's session can give the child a window.
TEST(WindowWithoutDisplay, FailsWithOneLineThatSuggestsHeadlessAndExitCodeTwo) {
  Child velmorix({"a"}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(velmorix.exit_code(), std::optional<int>(2));
  std::string text = velmorix.error_text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("--headless"), std::string::npos) << text;
}

TEST_F(WindowTest, KeysArriveAsPcCodes) {
  std::string id = power_on_window();
  ASSERT_FALSE(id.empty());
  struct {
    const char* keys;  // as xdotool names them
    std::vector<int> codes;
  } cases[] = {
      {"a shift+b 7 space", {'a', 'B', '7', ' '}},
      {"Return Escape Tab BackSpace", {13, 27, 9, 8}},
      {"ctrl+c", {3}},
      {"alt+x", {0, 45}},  // without the x that X11 types as well
      {"Up Left Home End Prior Next Insert Delete", {0, 72, 0, 75, 0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
      {"F1 F12", {0, 59, 0, 134}},
      {"KP_Home", {0, 71}},
      {"eacute", {0x82}},
  };
  for (const auto& c : cases) {
    if (patience_factor() > 1 && std::string(c.keys) == "eacute") {
      // xdotool types a key that the keyboard map lacks by mapping it to a spare key code for a
      // moment; a client as slow as one under qemu reads the map after it is put back.
      std::printf("skipped under an emulator: %s, as xdotool's key map comes back before the key is read\n",
                  c.keys);
      continue;
    }
    ASSERT_TRUE(shell("xdotool key --window " + id + " " + c.keys));
    // The eight keys from Up to Delete, for example, have to give sixteen codes, a 0 before each.
    EXPECT_EQ(keys_typed(c.codes.size()), c.codes) << c.keys;
  }
}

TEST_F(WindowTest, PauseHoldsUntilTheNextKeyAndSwallowsIt) {
  std::string id = power_on_window();
  ASSERT_FALSE(id.empty());
  // The x ends the pause and is lost; the y shows that no more than that one key is.
  ASSERT_TRUE(shell("xdotool key --window " + id + " a Pause x y"));
  EXPECT_EQ(keys_typed(2), (std::vector<int>{'a', 'y'}));
}

TEST_F(WindowTest, MouseButtonsAreSeenEvenWhenTheClickIsOverBeforeTheyAreRead) {
  std::string id = power_on_window();
  ASSERT_FALSE(id.empty());
  mouse_reset();
  mouse_show();
  EXPECT_EQ(mouse_buttons(), 0);
  for (int button : {1, 3}) {
    // xdotool has pressed and released the button by the time it returns, so the first read below
    // comes after the release.
    ASSERT_TRUE(shell("xdotool click --window " + id + " " + std::to_string(button)));
    int seen = 0;
    // Kept from inside the condition, because a further call might already give 0.
    EXPECT_TRUE(keep_waiting([&] { return (seen = mouse_buttons()) != 0; })) << "button " << button;
    // X numbers the right button 3, while the program sees it as bit 1, value 2.
    EXPECT_EQ(seen, button == 1 ? 1 : 2);
    EXPECT_TRUE(keep_waiting([] { return mouse_buttons() == 0; }));
  }
  mouse_hide();
}

TEST_F(WindowTest, TextAndThe320By200ModeAreShownAtFourToThreeByWholeFactors) {
  std::string id = power_on_window();
  ASSERT_FALSE(id.empty());
  // Each fill covers its whole screen with colour 1, so the lit box is the picture's edge. Text
  // comes first because it sets no mode and uses the one the platform starts in.
  struct {
    const char* name;
    int width;
    void (*fill)();
  } screens[] = {
      {"text", 720,
       [] {
         console_background(1);
         console_clear();
       }},
      {"mode 13h", 320,
       [] {
         bios_set_mode(0x13);
         std::fill_n(machine.memory.begin(), 320 * 200, 1);
       }},
  };
  for (const auto& screen : screens) {
    screen.fill();
    Shot shot;
    // Mode 13h at twice its width is 640 x 480: 640 is a multiple of 320, and 640 * 3 = 480 * 4 =
    // 1920.
    auto shown = [&] {
      int width = shot.right - shot.left + 1, height = shot.bottom - shot.top + 1;
      return width > 0 && width % screen.width == 0 && width * 3 == height * 4;
    };
    EXPECT_TRUE(keep_waiting([&] { return screenshot(id, shot) && shown(); }))
        << screen.name << ": lit " << shot.left << "," << shot.top << " to " << shot.right << "," << shot.bottom
        << " in " << shot.width << "x" << shot.height;
  }
}

TEST_F(WindowTest, TheWindowGrowsForALargerModeAndKeepsItsSizeAfterwards) {
  std::string id = power_on_window();
  ASSERT_FALSE(id.empty());
  Size desktop;
  std::sscanf(shell_output("xdotool getdisplaygeometry").c_str(), "%d %d", &desktop.width, &desktop.height);
  Size first = window_size(id);
  ASSERT_GT(first.width, 0);
  // The mode's 1280 x 1024, cut to the desktop but never below the first size; a smaller first
  // window on a 1024 x 768 desktop should grow to 1024 x 768.
  Size large{std::max(first.width, std::min(1280, desktop.width)),
             std::max(first.height, std::min(1024, desktop.height))};
  ASSERT_EQ(vbe_set_mode(0x107), vbe_ok);
  EXPECT_TRUE(keep_waiting([&] { return window_size(id) == large; }))
      << window_size(id).width << "x" << window_size(id).height;
  bios_set_mode(0x13);
  // Staying the same cannot be waited for, so this gives a wrong shrink time to show.
  delay_ms(300);
  EXPECT_EQ(window_size(id), large);
}

TEST_F(WindowTest, CtrlF12AndCtrlF11SetThePaceInTheTitleAndNeverReachTheProgram) {
  std::string id = power_on_window();
  ASSERT_FALSE(id.empty());
  auto title = [&] {
    std::string name = shell_output("xdotool getwindowname " + id);
    return name.substr(0, name.find('\n'));
  };
  EXPECT_TRUE(keep_waiting([&] { return title() == "VELMORIX  30000 steps/s"; })) << title();
  // Two steps up and one down leave the pace one step above 30000. The a comes last as a marker:
  // once it is read, codes from the keys before it would have been read too.
  ASSERT_TRUE(shell("xdotool key --window " + id + " ctrl+F12 ctrl+F12 ctrl+F11 a"));
  EXPECT_EQ(keys_typed(1), std::vector<int>{'a'});
  EXPECT_EQ(pace_in_effect(), 60000);
  EXPECT_TRUE(keep_waiting([&] { return title() == "VELMORIX  60000 steps/s"; })) << title();
  pace_map(true);
  EXPECT_TRUE(keep_waiting([&] { return title() == "VELMORIX  map at max speed, pictures 60000 steps/s"; })) << title();
  pace_map(false);
}

// Held by Pause for a second, the program owes nothing: it goes on at its pace, with no burst.
TEST_F(WindowTest, NoBurstOfKeyTestsFollowsAPause) {
  PlatformConfig config;
  config.speed = 10000;
  std::string id = power_on_window(config);
  ASSERT_FALSE(id.empty());
  std::atomic<bool> typed{false};
  // The keys need a thread of their own, as the test's thread is held inside kb_hit during the
  // pause and could not send the one that ends it.
  std::thread typist([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    shell("xdotool key --window " + id + " Pause");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    shell("xdotool key --window " + id + " x");
    typed = true;
  });
  // Until half a second after the key that ends the pause, however long xdotool took to send it.
  std::vector<Clock::time_point> tests;
  std::optional<Clock::time_point> end;
  while (!end || Clock::now() < *end) {
    kb_hit();
    tests.push_back(Clock::now());
    if (!end && typed) end = Clock::now() + std::chrono::milliseconds(500);
  }
  typist.join();
  // Finds the pause as the first gap of 500 ms or more between two tests; `resumed` is the test
  // after it, or the size if there was none.
  std::size_t resumed = 1;
  while (resumed < tests.size() && tests[resumed] - tests[resumed - 1] < std::chrono::milliseconds(500)) ++resumed;
  ASSERT_LT(resumed, tests.size()) << "the pause held nothing";
  auto after = std::count_if(tests.begin() + resumed, tests.end(), [&](Clock::time_point t) {
    return t - tests[resumed] < std::chrono::milliseconds(200);
  });
  // 200 ms at 10000 a second are 2000 tests; the second owed would have added 10000.
  EXPECT_LT(after, 5000);
  EXPECT_GT(after, 500) << "the program goes on at its pace";
  EXPECT_FALSE(kb_hit()) << "the key that ended the pause is swallowed";
}

}  // namespace
