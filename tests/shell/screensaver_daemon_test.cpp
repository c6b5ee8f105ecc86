// The installed hack under the real daemons: XScreenSaver 6 and xsecurelock start it in their own
// window, see a picture develop there, and end it with SIGTERM.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "tests/shell/screensaver_daemon.h"
#include "tests/support.h"

namespace {

using namespace std::chrono_literals;

// Both tests share this state: the account the daemon runs as, the installed tree, the private
// display and the pids to end. A test calls prepare first and pushes each daemon it spawns onto
// started_, so TearDown can end it even when an ASSERT stops the test halfway.
class ScreenSaverDaemon : public ::testing::Test {
 protected:
  // Empty if the test can run, or else why not.
  std::string prepare(const std::vector<std::string>& tools, const std::string& name) {
    // Checked before anything is installed or started, so a skipped test leaves nothing behind.
    const std::string missing = missing_tools(tools);
    if (!missing.empty()) return "not installed: " + missing;
    account_ = daemon_account();
    if (geteuid() == 0 && !account_.switched) return "running as root, and there is no user nobody to run the daemon";
    // A failed install is kept in a field rather than returned, because the text returned here
    // makes the test skip, while a broken install has to fail it.
    installed_ = install_for(account_, name, install_);
    display_ = std::make_unique<OwnDisplay>("1024x768x24");
    return "";
  }

  // The order matters: the daemons go first so that they cannot start the hack again, then any
  // hack left over is killed by its path, and the display closes last, after its clients.
  void TearDown() override {
    for (pid_t pid : started_) end_group(pid);
    for (pid_t pid : processes_of(install_.binary())) kill(pid, SIGKILL);
    // With WNOHANG this collects the children that have already ended and stops at 0 (others still
    // run) or -1 (none left), so it cannot block.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    display_.reset();
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  }

  // The assignment and the ten second limit hold for one simple command; a second one after a
  // semicolon would get neither.
  std::string on_display(const std::string& command) const {
    return "DISPLAY=" + display_->name() + " timeout 10 " + command;
  }

  // Screenshots of the window a second apart until the picture in it has grown, for up to 20 s.
  bool develops(const std::string& window, std::string& detail) {
    // Success needs a previous shot with more than 200 lit pixels and a growth of more than 200
    // since then. Readings of 150, 500, 650 and 900 pass at 900: 150 is too low to start from, 650
    // is not above 700, but 900 is above 850.
    int before = -1;
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
      Screenshot shot = screenshot_of(display_->name(), window, install_.base + "/shot.png");
      // A failed screenshot has width 0 and counts as -1, so the shot after it cannot pass and
      // needs a new predecessor.
      const int lit = shot.width ? lit_pixels(shot, 0, 0, shot.width, shot.height) : -1;
      detail += " " + std::to_string(lit);
      if (before > 200 && lit > before + 200) return true;
      before = lit;
      std::this_thread::sleep_for(1s);
    }
    return false;
  }

  // Windows that the hack made itself: none, since it draws into the daemon's.
  std::string own_windows(pid_t hack) const {
    // Searches by process and by title, as a window might be found by only one of them. The ids
    // are joined, so an empty string means that neither search printed one.
    return output_of(on_display("xdotool search --pid " + std::to_string(hack) + " 2>/dev/null")) +
           output_of(on_display("xdotool search --name VELMORIX 2>/dev/null"));
  }

  Account account_{};
  bool installed_ = false;
  HackInstall install_;
  std::unique_ptr<OwnDisplay> display_;
  std::vector<pid_t> started_;
};

// What the hack's own messages may never say in the daemon's log.
void expect_no_noise(const std::string& log) {
  // The colon and space matter: the daemon's own mention of "velmorix --root" does not match, but
  // a message that begins with the program's name does.
  for (const char* noise : {"X Error", "BadWindow", "ALSA", "velmorix: "})
    EXPECT_EQ(log.find(noise), std::string::npos) << noise << " in the log:\n" << log;
}

}  // namespace

TEST_F(ScreenSaverDaemon, XScreenSaverShowsTheHackInItsWindowAndEndsItBySigterm) {
  const std::string why = prepare({"xscreensaver", "xscreensaver-command", "Xvfb", "xdotool", "xwd", "convert", "setpriv"},
                                  "xscreensaver");
  // GTEST_SKIP returns from the function it stands in, so it has to be here in the test body and
  // not in prepare.
  if (!why.empty()) GTEST_SKIP() << "XScreenSaver's daemon test: " << why;
  ASSERT_TRUE(installed_) << "cmake --install into a tree the daemon's user can read";
  ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
  const std::string settings = install_.home + "/.xscreensaver";
  // The hour's timeout keeps the daemon from blanking by itself during the test, and without lock
  // and fades the deactivation takes effect directly. The doubled backslash writes a literal \n
  // after the command, then the line ends.
  std::ofstream(settings) << "mode: one\nselected: 0\ntimeout: 1:00:00\nlock: False\nsplash: False\n"
                             "fade: False\nunfade: False\nprograms: velmorix --root \\n\n";
  // The test wrote the file as its own user, but the daemon reads it as the account's.
  ASSERT_EQ(chown(settings.c_str(), account_.uid, account_.gid), 0);
  const std::string log = install_.home + "/xscreensaver.log";
  // The daemon puts its own hack folder first on PATH; the installed one comes next.
  started_.push_back(spawn_as(account_, {"xscreensaver", "-no-splash", "-verbose", "-log", log},
                              {{"HOME", install_.home},
                               {"PATH", install_.hack_dir() + ":/usr/bin:/bin"},
                               {"DISPLAY", display_->name()}},
                              install_.base + "/daemon.out"));
  bool up = false;
  // The command fails until the daemon answers on the display. The pauses add up to at most 10 s,
  // the commands' own time comes on top.
  for (int i = 0; i < 100 && !up; ++i) {
    up = std::system(on_display("xscreensaver-command -time >/dev/null 2>&1").c_str()) == 0;
    if (!up) std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(up) << text_of_file(install_.base + "/daemon.out");

  // Counts from 1, whereas "selected: 0" in the settings counts from 0: both mean the one hack
  // listed.
  ASSERT_EQ(std::system(on_display("xscreensaver-command -select 1 >/dev/null").c_str()), 0);
  const pid_t hack = wait_for_process(install_.binary(), 10s);
  ASSERT_GT(hack, 0) << text_of_file(log);
  const std::vector<std::string> words = command_line_of(hack);
  EXPECT_EQ(words, (std::vector<std::string>{"velmorix", "--root"}));
  const std::string window = environment_of(hack, "XSCREENSAVER_WINDOW");
  ASSERT_EQ(window.rfind("0x", 0), 0u) << "XScreenSaver names its window in hex: '" << window << "'";

  std::string lit;
  EXPECT_TRUE(develops(window, lit)) << "lit pixels a second apart:" << lit << "\n" << text_of_file(log);
  EXPECT_EQ(own_windows(hack), "") << "the hack's own windows";

  // A narrower, lower window: the picture keeps its 4:3, 667 x 500 in the middle, black beside it.
  ASSERT_EQ(std::system(on_display("xdotool windowsize " + window + " 1000 500").c_str()), 0);
  std::this_thread::sleep_for(1s);
  // At 500 high a 4:3 picture is about 667 wide, from column 166 to 833. The strips end at 160 and
  // start again at 840, which leaves some columns of tolerance at each edge.
  int margins = 0, middle = 0;
  Screenshot shot;
  for (int i = 0; i < 10 && middle < 2000; ++i, std::this_thread::sleep_for(1s)) {
    shot = screenshot_of(display_->name(), window, install_.base + "/resized.png");
    ASSERT_EQ(shot.width, 1000);
    ASSERT_EQ(shot.height, 500);
    // Margins add up over all shots, so a single lit pixel in any of them fails the test, while
    // the middle keeps its best shot, since the picture may still be growing.
    margins += lit_pixels(shot, 0, 0, 160, 500) + lit_pixels(shot, 840, 0, 1000, 500);
    middle = std::max(middle, lit_pixels(shot, 170, 0, 830, 500));
  }
  EXPECT_EQ(margins, 0) << "black beside the picture";
  EXPECT_GE(middle, 2000) << "a picture in the middle";

  ASSERT_EQ(std::system(on_display("xscreensaver-command -deactivate >/dev/null").c_str()), 0);
  // Waits longer than the one second allowed below, so that a late end is reported with its time
  // and not just as missing.
  const Ending ending = wait_for_end(hack, 3s);
  EXPECT_TRUE(ending.gone && ending.after <= 1s) << describe(ending);
  // The hack is the daemon's child, not the test's, so its exit status may be unknown and is
  // judged only when it is known.
  EXPECT_TRUE(!ending.status_known || (WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 0)) << describe(ending);
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(processes_of(install_.binary()).empty()) << "nothing of the hack left running";
  const std::string said = text_of_file(log);
  // Together the two checks show that the daemon ended the hack, and that it had not exited by
  // itself before. The space after the pid keeps 123 from matching 1234.
  EXPECT_NE(said.find("killing pid " + std::to_string(hack) + " "), std::string::npos) << said;
  EXPECT_EQ(said.find("pid " + std::to_string(hack) + " (velmorix --root) exited"), std::string::npos) << said;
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
  // Exit code 0 tells xsecurelock that the user is authenticated, so the test decides the moment
  // of unlocking by creating a file.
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
  // Recorded before the first check that can end the test, so TearDown finds the locker in any
  // case.
  started_.push_back(locker);
  const pid_t hack = wait_for_process(install_.binary(), 10s);
  ASSERT_GT(hack, 0) << text_of_file(log);
  const std::vector<std::string> words = command_line_of(hack);
  // Here the hack is started by its full path and with a single dash, so this test covers the
  // other spelling of the option.
  EXPECT_EQ(words, (std::vector<std::string>{install_.hack_dir() + "/velmorix", "-root"}));
  const std::string window = environment_of(hack, "XSCREENSAVER_WINDOW");
  ASSERT_FALSE(window.empty());
  // An empty string would pass this check too, hence the assertion before it.
  EXPECT_EQ(window.find_first_not_of("0123456789"), std::string::npos) << "xsecurelock names its window in decimal";

  std::string lit;
  EXPECT_TRUE(develops(window, lit)) << "lit pixels a second apart:" << lit << "\n" << text_of_file(log);
  EXPECT_EQ(own_windows(hack), "") << "the hack's own windows";

  // The file is there before the key wakes the module, so the module's loop ends at its first
  // look.
  std::ofstream(unlock) << "";
  ASSERT_EQ(std::system(on_display("xdotool key space").c_str()), 0);  // wakes the authentication
  const Ending ending = wait_for_end(hack, 3s);
  EXPECT_TRUE(ending.gone && ending.after <= 1s) << describe(ending);
  EXPECT_TRUE(!ending.status_known || (WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 0)) << describe(ending);
  // The locker is the test's own child, so its status has to be known here, unlike the hack's.
  const Ending unlocked = wait_for_end(locker, 3s);
  EXPECT_TRUE(unlocked.status_known && WIFEXITED(unlocked.status) && WEXITSTATUS(unlocked.status) == 0)
      << "xsecurelock " << describe(unlocked);
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(processes_of(install_.binary()).empty()) << "nothing of the hack left running";
  const std::string said = text_of_file(log);
  EXPECT_EQ(said.find("Screen saver failed"), std::string::npos) << said;
  expect_no_noise(said);
}
