// The installed hack under the real daemons: XScreenSaver 6 and xsecurelock start it in their own
// window, see a picture develop there, and end it with SIGTERM.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/window/screensaver_daemon.h"
#include "tests/support.h"

namespace {

using namespace std::chrono_literals;

// The 4:3 box that a picture fills in a window of the shot's size.
struct Box {
  int x, y, width, height;
};
Box box_of(const Screenshot& shot) {
  if (shot.width * 3 > shot.height * 4) {
    const int width = shot.height * 4 / 3;
    return {(shot.width - width) / 2, 0, width, shot.height};
  }
  const int height = shot.width * 3 / 4;
  return {0, (shot.height - height) / 2, shot.width, height};
}

// Which cells of a 64 x 48 grid over the box have a few per cent of their pixels lit.
std::vector<bool> lit_cells(const Screenshot& shot, const Box& box) {
  std::vector<bool> cells;
  for (int row = 0; row < 48; ++row)
    for (int column = 0; column < 64; ++column) {
      const int x0 = box.x + column * box.width / 64, x1 = box.x + (column + 1) * box.width / 64;
      const int y0 = box.y + row * box.height / 48, y1 = box.y + (row + 1) * box.height / 48;
      cells.push_back(lit_pixels(shot, x0, y0, x1, y1) > 0.03 * (x1 - x0) * (y1 - y0));
    }
  return cells;
}

// The share of the cells lit in either that are lit in both.
double overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
  int both = 0, either = 0;
  for (std::size_t c = 0; c < a.size(); ++c) {
    both += a[c] && b[c];
    either += a[c] || b[c];
  }
  return either ? double(both) / either : 0.0;
}

class ScreenSaverDaemon : public ::testing::Test {
 protected:
  // Empty if the test can run, or else why not.
  std::string prepare(const std::vector<std::string>& tools, const std::string& name) {
    const std::string missing = missing_tools(tools);
    if (!missing.empty()) return "not installed: " + missing;
    if (program_command().size() > 1)
      return "the daemon starts the installed hack itself, which this kernel runs only through an emulator";
    account_ = daemon_account();
    if (geteuid() == 0 && !account_.switched) return "running as root, and there is no user nobody to run the daemon";
    installed_ = install_for(account_, name, install_);
    display_ = std::make_unique<OwnDisplay>("1024x768x24");
    return "";
  }

  void TearDown() override {
    for (pid_t pid : started_) end_group(pid);
    if (!install_.prefix.empty())
      for (pid_t pid : processes_of(install_.binary())) kill(pid, SIGKILL);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    display_.reset();
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    // The install and the daemon's log stay for a look after a failure.
    if (installed_ && !HasFailure()) std::filesystem::remove_all(install_.base);
  }

  std::string on_display(const std::string& command) const {
    return "DISPLAY=" + display_->name() + " timeout 10 " + command;
  }

  // Screenshots of the window a second apart until the picture in it has grown, for up to 20 s.
  bool develops(const std::string& window, std::string& detail) {
    int before = -1;
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
      Screenshot shot = screenshot_of(display_->name(), window, install_.base + "/shot.png");
      const int lit = shot.width ? lit_pixels(shot, 0, 0, shot.width, shot.height) : -1;
      detail.append(" ").append(std::to_string(lit));
      if (before > 200 && lit > before + 200) return true;
      before = lit;
      std::this_thread::sleep_for(1s);
    }
    return false;
  }

  // Resizes the daemon's window with xdotool as another client would. False if the margins showed
  // anything. When told to compare, `matched` is set if the picture of the shot before lies where
  // it should in the shot after.
  bool resized_into_box(const std::string& window, int width, int height, bool compare, int& matched,
                        std::string& detail) {
    const Screenshot before = screenshot_of(display_->name(), window, install_.base + "/before.png");
    EXPECT_EQ(std::system(on_display("xdotool windowsize " + window + " " + std::to_string(width) + " " +
                                     std::to_string(height)).c_str()), 0);
    std::this_thread::sleep_for(700ms);
    const Screenshot after = screenshot_of(display_->name(), window, install_.base + "/after.png");
    std::ostringstream said;
    said << " " << width << "x" << height << ":";
    if (after.width != width || after.height != height) {
      said << " a shot of " << after.width << "x" << after.height;
      detail += said.str();
      return false;
    }
    const Box from = box_of(before), to = box_of(after);
    const int inside = lit_pixels(after, to.x + 2, to.y + 2, to.x + to.width - 2, to.y + to.height - 2);
    const int margins = lit_pixels(after, 0, 0, width, height) - lit_pixels(after, to.x - 2, to.y - 2,
                                                                              to.x + to.width + 2, to.y + to.height + 2);
    said << " margins " << margins << ", inside " << inside;
    if (compare) {
      // The picture as it was, laid over the new shot as a letterbox and as a stretch from window
      // to window: the letterbox must match it well, and better.
      const double boxed = overlap(lit_cells(before, from), lit_cells(after, to));
      const double stretched = overlap(lit_cells(before, Box{0, 0, before.width, before.height}),
                                       lit_cells(after, Box{0, 0, width, height}));
      said << ", overlap " << boxed << " (stretched " << stretched << ")";
      if (boxed > 0.6 && boxed > stretched + 0.15) matched = 1;
    }
    detail += said.str();
    return margins == 0;
  }

  // Windows that the hack made itself: none, since it draws into the daemon's. (XScreenSaver
  // marks its own window with the hack's pid.)
  std::string own_windows(pid_t hack, const std::string& daemons) const {
    std::stringstream found(output_of(on_display("xdotool search --pid " + std::to_string(hack) + " 2>/dev/null")) +
                            output_of(on_display("xdotool search --name VELMORIX 2>/dev/null")));
    std::string own;
    for (std::string id; found >> id;)
      if (std::stoul(id) != std::stoul(daemons, nullptr, 0)) own += id + " ";
    return own;
  }

  Account account_{};
  bool installed_ = false;
  HackInstall install_;
  std::unique_ptr<OwnDisplay> display_;
  std::vector<pid_t> started_;
};

// What the hack's own messages may never say in the daemon's log.
void expect_no_noise(const std::string& log) {
  for (const char* noise : {"X Error", "BadWindow", "ALSA", "velmorix: "})
    EXPECT_EQ(log.find(noise), std::string::npos) << noise << " in the log:\n" << log;
}

}  // namespace

TEST_F(ScreenSaverDaemon, XScreenSaverShowsTheHackInItsWindowAndEndsItBySigterm) {
  const std::string why = prepare({"xscreensaver", "xscreensaver-command", "Xvfb", "xdotool", "xwd", "convert", "setpriv"},
                                  "xscreensaver");
  if (!why.empty()) GTEST_SKIP() << "XScreenSaver's daemon test: " << why;
  ASSERT_TRUE(installed_) << "cmake --install into a tree the daemon's user can read";
  ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
  const std::string settings = install_.home + "/.xscreensaver";
  std::ofstream(settings) << "mode: one\nselected: 0\ntimeout: 1:00:00\nlock: False\nsplash: False\n"
                             "fade: False\nunfade: False\nprograms: velmorix --root \\n\n";
  ASSERT_EQ(chown(settings.c_str(), account_.uid, account_.gid), 0);
  const std::string log = install_.home + "/xscreensaver.log";
  // The daemon puts its own hack folder first on PATH; the installed one comes next.
  started_.push_back(spawn_as(account_, {"xscreensaver", "-no-splash", "-verbose", "-log", log},
                              {{"HOME", install_.home},
                               {"PATH", install_.hack_dir() + ":/usr/bin:/bin"},
                               {"DISPLAY", display_->name()}},
                              install_.base + "/daemon.out"));
  // Until the daemon answers or ends: on a busy machine its start takes seconds. The bound only
  // ends a hang.
  bool up = false, ended = false;
  for (auto end = std::chrono::steady_clock::now() + 120s; !up && !ended && std::chrono::steady_clock::now() < end;) {
    up = std::system(on_display("xscreensaver-command -time >/dev/null 2>&1").c_str()) == 0;
    ended = !up && waitpid(started_.back(), nullptr, WNOHANG) == started_.back();
    if (!up) std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(up) << (ended ? "the daemon ended: " : "the daemon never answered: ")
                  << file_contents(install_.base + "/daemon.out") << file_contents(log);

  ASSERT_EQ(std::system(on_display("xscreensaver-command -select 1 >/dev/null").c_str()), 0);
  const pid_t hack = wait_for_process(install_.binary(), 10s);
  ASSERT_GT(hack, 0) << file_contents(log);
  const std::vector<std::string> words = command_line_of(hack);
  EXPECT_EQ(words, (std::vector<std::string>{"velmorix", "--root"}));
  const std::string window = environment_of(hack, "XSCREENSAVER_WINDOW");
  ASSERT_EQ(window.rfind("0x", 0), 0u) << "XScreenSaver names its window in hex: '" << window << "'";

  std::string lit;
  EXPECT_TRUE(develops(window, lit)) << "lit pixels a second apart:" << lit << "\n" << file_contents(log);
  EXPECT_EQ(own_windows(hack, window), "") << "the hack's own windows";

  // Smaller than the picture, the window shows it scaled into the 4:3 box in its middle, black
  // beside it: 400 x 300 in both 400 x 600 and 600 x 300. A pair of shots across which the next
  // picture began does not count.
  int matched = 0;
  std::string letterbox;
  bool black = true;
  for (int i = 0; i < 5 && matched == 0 && black; ++i) {
    const bool tall = i % 2 == 0;
    black = resized_into_box(window, tall ? 400 : 600, tall ? 600 : 300, i > 0, matched, letterbox);
  }
  EXPECT_TRUE(black) << "black margins:" << letterbox;
  EXPECT_EQ(matched, 1) << "the picture in its box:" << letterbox;

  // xscreensaver-gfx at times takes seconds to act on the daemon's SIGTERM (3 s seen); the hack
  // has a second from the moment the log says it was sent one.
  const std::string killing = "killing pid " + std::to_string(hack) + " ";
  ASSERT_EQ(std::system(on_display("xscreensaver-command -deactivate >/dev/null").c_str()), 0);
  const Ending ending =
      wait_for_end(hack, 8s, [&] { return file_contents(log).find(killing) != std::string::npos; });
  EXPECT_TRUE(ending.gone && ending.after_signal <= 1s) << describe(ending);
  EXPECT_TRUE(!ending.status_known || (WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 0)) << describe(ending);
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(processes_of(install_.binary()).empty()) << "nothing of the hack left running";
  const std::string said = file_contents(log);
  EXPECT_NE(said.find(killing), std::string::npos) << said;
  // Should the daemon have waited for the hack itself, it says how the hack ended.
  const std::size_t reaped = said.find("child pid " + std::to_string(hack) + " (velmorix)");
  if (reaped != std::string::npos) {
    const std::string line = said.substr(reaped, said.find('\n', reaped) - reaped);
    EXPECT_TRUE(line.find("abnormally") == std::string::npos && line.find("signal") == std::string::npos) << line;
  }
  expect_no_noise(said);
}

TEST_F(ScreenSaverDaemon, XSecureLockShowsTheHackWhileLockedAndEndsItOnUnlock) {
  const std::string why = prepare({"xsecurelock", "Xvfb", "xdotool", "xwd", "convert", "setpriv"}, "xsecurelock");
  if (!why.empty()) GTEST_SKIP() << "xsecurelock's daemon test: " << why;
  if (!std::filesystem::exists("/usr/libexec/xsecurelock/saver_xscreensaver"))
    GTEST_SKIP() << "xsecurelock's daemon test: no saver_xscreensaver in /usr/libexec/xsecurelock";
  ASSERT_TRUE(installed_) << "cmake --install into a tree the daemon's user can read";
  ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
  // An authentication module of our own, without PAM: it unlocks once the file is there.
  const std::string unlock = install_.base + "/unlock", auth = install_.base + "/auth_test";
  std::ofstream(auth) << "#!/bin/sh\nwhile [ ! -e '" << unlock << "' ]; do sleep 0.05; done\nexit 0\n";
  ASSERT_EQ(chmod(auth.c_str(), 0755), 0);
  const std::string log = install_.base + "/xsecurelock.log";
  // No ~/.xscreensaver: saver_xscreensaver then runs each hack of the folder with -root.
  const pid_t locker = spawn_as(account_, {"xsecurelock"},
                                {{"HOME", install_.home},
                                 {"PATH", "/usr/bin:/bin"},
                                 {"DISPLAY", display_->name()},
                                 {"XSECURELOCK_SAVER", "saver_xscreensaver"},
                                 {"XSECURELOCK_XSCREENSAVER_PATH", install_.hack_dir()},
                                 {"XSECURELOCK_AUTH", auth}},
                                log);
  started_.push_back(locker);
  const pid_t hack = wait_for_process(install_.binary(), 10s);
  ASSERT_GT(hack, 0) << file_contents(log);
  const std::vector<std::string> words = command_line_of(hack);
  EXPECT_EQ(words, (std::vector<std::string>{install_.hack_dir() + "/velmorix", "-root"}));
  const std::string window = environment_of(hack, "XSCREENSAVER_WINDOW");
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(window.find_first_not_of("0123456789"), std::string::npos) << "xsecurelock names its window in decimal";

  std::string lit;
  EXPECT_TRUE(develops(window, lit)) << "lit pixels a second apart:" << lit << "\n" << file_contents(log);
  EXPECT_EQ(own_windows(hack, window), "") << "the hack's own windows";

  std::ofstream(unlock) << "";
  ASSERT_EQ(std::system(on_display("xdotool key space").c_str()), 0);  // wakes the authentication
  const Ending ending = wait_for_end(hack, 3s);
  EXPECT_TRUE(ending.gone && ending.after <= 1s) << describe(ending);
  EXPECT_TRUE(!ending.status_known || (WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 0)) << describe(ending);
  const Ending unlocked = wait_for_end(locker, 3s);
  EXPECT_TRUE(unlocked.status_known && WIFEXITED(unlocked.status) && WEXITSTATUS(unlocked.status) == 0)
      << "xsecurelock " << describe(unlocked);
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(processes_of(install_.binary()).empty()) << "nothing of the hack left running";
  const std::string said = file_contents(log);
  EXPECT_EQ(said.find("Screen saver failed"), std::string::npos) << said;
  expect_no_noise(said);
}
