// The Windows build's screen saver and installer under Wine, each test on an X display and in a
// Wine prefix of its own. The Windows tree is the one whose velmorix.exe VELMORIX_WINDOWS_BINARY
// names, as for the WindowsBuild tests:
//   VELMORIX_WINDOWS_BINARY=build-windows/velmorix.exe build/velmorix_tests --gtest_filter='SaverWine*'
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "tests/own_display.h"
#include "tests/window/window_run.h"
#include "platform/version.h"
#include "tests/support.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr auto patience = 120s;  // only to catch a hang: a fresh prefix alone takes seconds

std::string windows_build() {
  const char* exe = std::getenv("VELMORIX_WINDOWS_BINARY");
  return exe && *exe ? fs::absolute(exe).parent_path().string() : "";
}

std::string wine_program() {
  if (fs::exists("/usr/lib/wine/wine64")) return "/usr/lib/wine/wine64";  // needs no 32-bit Wine
  std::string found = output_of("command -v wine64 2>/dev/null");
  return found.substr(0, found.find('\n'));
}

// Why these tests cannot run here ("" when they can).
std::string why_not() {
  const std::string build = windows_build();
  if (build.empty()) return "VELMORIX_WINDOWS_BINARY names no Windows build of velmorix (scripts/test sets it)";
  for (const char* file : {"velmorix.scr", "velmorix-setup.exe", "saver_host.exe"})
    if (!fs::exists(build + "/" + file)) return build + " has no " + file;
  if (wine_program().empty()) return "no wine64";
  if (std::system("command -v xdotool >/dev/null && command -v import >/dev/null") != 0) return "no xdotool or import";
  if (std::system("command -v wrestool >/dev/null") != 0) return "no wrestool (icoutils)";
  return why_no_own_display();
}

#define SKIP_WITHOUT_WINE()                        \
  do {                                             \
    std::string reason = why_not();                \
    if (!reason.empty()) GTEST_SKIP() << reason;   \
  } while (false)

// A Wine prefix, and a home for Wine's files outside it, of the test's own, on its display.
class Wine {
 public:
  Wine(const std::string& name, const std::string& display)
      : dir_(temporary_directory("wine-" + name)), display_(display), wine_(wine_program()) {
    fs::create_directories(dir_ + "/home");
  }
  ~Wine() {
    for (pid_t pid : started_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    run_here(server() + " -k");
    run_here(server() + " -w");
    stop_wine_prefix(dir_ + "/prefix");
    fs::remove_all(dir_);
  }

  const std::string& dir() const { return dir_; }
  std::string drive_c() const { return dir_ + "/prefix/drive_c"; }

  // Starts Wine with these arguments, its output to `out` in the prefix's folder.
  pid_t start(const std::vector<std::string>& arguments, const std::string& out = "out.txt") {
    std::vector<std::string> words{wine_};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string path = dir_ + "/" + out;
    pid_t pid = fork();
    if (pid == 0) {
      int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      environment();
      execv(argv[0], argv.data());
      _exit(127);
    }
    started_.push_back(pid);
    return pid;
  }

  // Whether the process still runs; once it has ended, its exit code is kept.
  bool running(pid_t pid) {
    if (ended_.count(pid)) return false;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) return true;
    ended_[pid] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::erase(started_, pid);
    return false;
  }

  // The exit code once the process has ended; -1 if it has not within `wait`.
  int exit_code(pid_t pid, std::chrono::milliseconds wait = patience) {
    for (auto end = Clock::now() + wait * patience_factor(); running(pid) && Clock::now() < end;)
      std::this_thread::sleep_for(20ms);
    return running(pid) ? -1 : ended_[pid];
  }

  int run(const std::vector<std::string>& arguments, const std::string& out = "out.txt") {
    return exit_code(start(arguments, out));
  }
  std::string output(const std::string& out = "out.txt") const { return file_contents(dir_ + "/" + out); }

  // Until every process in the prefix has ended, as the uninstaller's copy of itself must.
  void wait_for_all() { run_here(server() + " -w"); }

  // A command on the test's display, in the prefix's environment.
  std::string shell(const std::string& command) const {
    return output_of("DISPLAY=" + display_ + " timeout 30 " + command + " 2>/dev/null");
  }

  // The X window of the given title, once it is there.
  std::string find_window(const std::string& title, pid_t running) {
    for (auto end = Clock::now() + patience * patience_factor(); Clock::now() < end;) {
      std::string found = shell("xdotool search --onlyvisible --name '" + title + "'");
      if (!found.empty()) return found.substr(0, found.find('\n'));
      if (!this->running(running)) return "";
      std::this_thread::sleep_for(100ms);
    }
    return "";
  }

  // The output once it holds `wanted`, while the process runs.
  std::string wait_for_output(const std::string& wanted, pid_t running, const std::string& out = "out.txt") {
    for (auto end = Clock::now() + patience * patience_factor(); Clock::now() < end;) {
      std::string text = output(out);
      if (text.find(wanted) != std::string::npos) return text;
      if (!this->running(running)) return text;
      std::this_thread::sleep_for(100ms);
    }
    return output(out);
  }

  Screenshot screen() {
    Screenshot shot;
    const std::string path = dir_ + "/screen.png";
    fs::remove(path);
    shell("import -window root png:" + path);
    read_rgb_png(path, shot);
    return shot;
  }

 private:
  void environment() const {
    setenv("DISPLAY", display_.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) unsetenv(name);
    setenv("HOME", (dir_ + "/home").c_str(), 1);  // Wine writes outside the prefix as well
    setenv("WINEPREFIX", (dir_ + "/prefix").c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    // No sound drivers to complain, and no menu entries in the host's desktop.
    setenv("WINEDLLOVERRIDES", "winealsa.drv,winepulse.drv,winemenubuilder.exe=d", 1);
  }

  std::string server() const {
    fs::path beside = fs::path(wine_).parent_path() / "wineserver";
    return fs::exists(beside) ? beside.string() : "wineserver";
  }

  void run_here(const std::string& command) const {
    std::system(("HOME='" + dir_ + "/home' WINEPREFIX='" + dir_ + "/prefix' timeout 60 " + command +
                 " >/dev/null 2>&1").c_str());
  }

  std::string dir_;
  std::string display_;
  std::string wine_;
  std::vector<pid_t> started_;
  std::map<pid_t, int> ended_;
};

std::string saver() { return windows_build() + "/velmorix.scr"; }

int differing_pixels(const Screenshot& a, const Screenshot& b) {
  if (a.pixels.size() != b.pixels.size()) return -1;
  int differ = 0;
  for (std::size_t i = 0; i < a.pixels.size(); i += 3)
    differ += a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] || a.pixels[i + 2] != b.pixels[i + 2];
  return differ;
}

// Whether the screen changes from `before` while the saver runs: the picture develops.
bool develops(Wine& wine, pid_t saver_pid, Screenshot& before) {
  for (auto end = Clock::now() + patience * patience_factor(); Clock::now() < end;) {
    Screenshot now = wine.screen();
    if (differing_pixels(before, now) > 200) {
      before = now;
      return true;
    }
    if (!wine.running(saver_pid)) return false;
    std::this_thread::sleep_for(200ms);
  }
  return false;
}

std::string speed_kept(Wine& wine) {
  wine.run({"reg", "query", "HKCU\\Software\\VELMORIX", "/v", "Speed"}, "reg.txt");
  std::string text = wine.output("reg.txt");
  std::size_t at = text.find("REG_SZ");
  if (at == std::string::npos) return "";
  std::string value = text.substr(at + 6);
  value.erase(0, value.find_first_not_of(" \t"));
  return value.substr(0, value.find_first_of("\r\n"));
}

// The start folder ("Start in") of a shell link file; "?" when the file is not one.
std::string link_start_folder(const std::string& path) {
  const std::string b = file_contents(path);
  auto u16 = [&](std::size_t at) { return at + 2 <= b.size() ? unsigned(std::uint8_t(b[at])) | unsigned(std::uint8_t(b[at + 1])) << 8 : 0u; };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (b.size() < 76 || u32(0) != 76) return "?";
  const std::uint32_t flags = u32(20);
  std::size_t at = 76;
  if (flags & 0x01) at += 2 + u16(at);  // the target's item list
  if (flags & 0x02) at += u32(at);      // the target's volume and path
  const bool unicode = flags & 0x80;
  for (std::uint32_t present : {0x04u, 0x08u, 0x10u}) {  // name, relative path, working folder
    if (!(flags & present)) continue;
    const std::size_t count = u16(at);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += b[at + 2 + (unicode ? 2 * i : i)];
    at += 2 + count * (unicode ? 2 : 1);
    if (present == 0x10u) return text.substr(0, text.find('\0'));  // Wine counts the NUL too
  }
  return "";
}

// A value of the uninstaller's entry, as reg prints it ("" when there is none).
std::string uninstall_value(Wine& wine, const std::string& name) {
  const std::string key = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VELMORIX";
  if (wine.run({"reg", "query", key, "/v", name}, "reg.txt") != 0) return "";
  const std::string text = wine.output("reg.txt");
  std::size_t at = text.find("REG_");
  if (at == std::string::npos) return "";
  at = text.find_first_of(" \t", at);
  at = text.find_first_not_of(" \t", at);
  return text.substr(at, text.find_first_of("\r\n", at) - at);
}

}  // namespace

// /s: the whole screen, the picture developing at the pace the settings hold, a second /s
// refused while it runs, the pointer's first jitter let be, and a key the end, with code 0.
TEST(SaverWine, ShowCoversTheScreenAtTheSetPaceUntilAKey) {
  SKIP_WITHOUT_WINE();
  OwnDisplay display("1024x768x24");
  ASSERT_FALSE(display.name().empty());
  Wine wine("show", display.name());
  ASSERT_EQ(wine.run({"reg", "add", "HKCU\\Software\\VELMORIX", "/v", "Speed", "/d", "60000", "/f"}), 0);
  Screenshot before = wine.screen();
  pid_t show = wine.start({saver(), "/s", "--stats"});
  std::string window = wine.find_window("^VELMORIX", show);
  ASSERT_FALSE(window.empty()) << wine.output();
  std::string geometry = wine.shell("xdotool getwindowgeometry " + window);
  EXPECT_NE(geometry.find("1024x768"), std::string::npos) << geometry;
  ASSERT_TRUE(develops(wine, show, before)) << wine.output();
  ASSERT_TRUE(develops(wine, show, before)) << "the picture stood still";

  std::string stats = wine.wait_for_output("stats:", show);  // each picture's line, at its end
  EXPECT_NE(stats.find("speed=60000"), std::string::npos) << stats;
  EXPECT_EQ(wine.run({saver(), "/S"}, "second.txt"), 0) << wine.output("second.txt");
  EXPECT_EQ(wine.shell("xdotool search --name '^VELMORIX'"), window + "\n") << "one show alone";

  // The saver reads the pointer's move within a frame or two; the picture goes on well after.
  wine.shell("xdotool mousemove_relative --sync 2 1");
  for (int change = 0; change < 3; ++change)
    ASSERT_TRUE(develops(wine, show, before)) << "a jitter of the pointer ended the show";
  wine.shell("xdotool windowfocus --sync " + window + " key space");
  EXPECT_EQ(wine.exit_code(show), 0) << wine.output();
}

// A click or a real move of the pointer ends the show too.
TEST(SaverWine, ShowEndsAtAClickOrAMove) {
  SKIP_WITHOUT_WINE();
  OwnDisplay display("800x600x24");
  ASSERT_FALSE(display.name().empty());
  Wine wine("show-ends", display.name());
  for (const char* action : {"click 1", "mousemove_relative 40 30"}) {
    pid_t show = wine.start({saver(), "/s"});
    std::string window = wine.find_window("^VELMORIX", show);
    ASSERT_FALSE(window.empty()) << action << ": " << wine.output();
    Screenshot before = wine.screen();
    ASSERT_TRUE(develops(wine, show, before)) << action;
    wine.shell(std::string("xdotool ") + action);
    EXPECT_EQ(wine.exit_code(show), 0) << action << ": " << wine.output();
  }
}

// /c, or no argument at all, shows the dialog; OK keeps the pace chosen, Esc nothing.
TEST(SaverWine, SettingsDialogKeepsThePaceChosen) {
  SKIP_WITHOUT_WINE();
  OwnDisplay display("800x600x24");
  ASSERT_FALSE(display.name().empty());
  Wine wine("settings", display.name());
  struct Case {
    std::vector<std::string> arguments;
    std::string keys;
    std::string kept;
  };
  const Case cases[] = {
      {{"/c"}, "Down Return", "7500"},           // from the period's pace, the one below it
      {{}, "Down Down Return", "max"},          // Windows' own no argument
      {{"/c:65636"}, "Up Escape", "max"},       // no such owner, and nothing kept
      {{"/C"}, "Up Up Up space Return", "30000"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{saver()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    pid_t dialog = wine.start(arguments);
    std::string window = wine.find_window("^VELMORIX Screen Saver Settings$", dialog);
    ASSERT_FALSE(window.empty()) << c.keys << ": " << wine.output();
    // With no owner, in the middle of the screen, give or take the frame's rounding.
    int x = -1, y = -1, width = 0, height = 0;
    const std::string geometry = wine.shell("xdotool getwindowgeometry --shell " + window);
    std::sscanf(geometry.c_str(), "WINDOW=%*d X=%d Y=%d WIDTH=%d HEIGHT=%d", &x, &y, &width, &height);
    EXPECT_NEAR(x + width / 2, 400, 8) << geometry;
    EXPECT_NEAR(y + height / 2, 300, 24) << geometry;
    wine.shell("xdotool windowfocus --sync " + window + " key --delay 100 " + c.keys);
    EXPECT_EQ(wine.exit_code(dialog), 0) << c.keys << ": " << wine.output();
    EXPECT_EQ(speed_kept(wine), c.kept) << c.keys;
  }
}

// /p: a child of the stand-in preview window at its size, which answers its paint messages,
// follows a resize, and ends with its process when the window is destroyed or it is closed.
TEST(SaverWine, PreviewIsAChildOfTheWindowNamed) {
  SKIP_WITHOUT_WINE();
  OwnDisplay display("800x600x24");
  ASSERT_FALSE(display.name().empty());
  Wine wine("preview", display.name());
  for (const char* end : {"destroy", "close"}) {
    int code = wine.run({windows_build() + "/saver_host.exe", saver(), end});
    std::string said = wine.output();
    EXPECT_EQ(code, 0) << end << ":\n" << said;
    EXPECT_NE(said.find("child "), std::string::npos) << said;
    EXPECT_NE(said.find("child painted"), std::string::npos) << said;
    EXPECT_NE(said.find("child followed the resize"), std::string::npos) << said;
    EXPECT_NE(said.find("saver ended with 0"), std::string::npos) << said;
  }
}

// The installer, silent: the program in Program Files, the saver where Windows looks for one, the
// Start menu entries and the uninstaller's entry; the uninstaller, silent, takes them all away.
TEST(SaverWine, InstallerPutsEverythingInPlaceAndTheUninstallerTakesItAway) {
  SKIP_WITHOUT_WINE();
  OwnDisplay display("800x600x24");
  ASSERT_FALSE(display.name().empty());
  Wine wine("installer", display.name());
  ASSERT_EQ(wine.run({windows_build() + "/velmorix-setup.exe", "/S"}), 0) << wine.output();
  wine.wait_for_all();
  const std::string program = wine.drive_c() + "/Program Files/VELMORIX";
  const std::string menu = wine.drive_c() + "/ProgramData/Microsoft/Windows/Start Menu/Programs/VELMORIX";
  const std::string placed[] = {program + "/velmorix.exe", program + "/uninstall.exe",
                                wine.drive_c() + "/windows/system32/velmorix.scr", menu + "/VELMORIX.lnk"};
  for (const std::string& path : placed) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_EQ(file_contents(placed[2]), file_contents(windows_build() + "/velmorix.scr"));
  const std::string key = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VELMORIX";
  EXPECT_EQ(wine.run({"reg", "query", key, "/v", "QuietUninstallString"}, "reg.txt"), 0);
  EXPECT_NE(wine.output("reg.txt").find("uninstall.exe\" /S"), std::string::npos) << wine.output("reg.txt");
  EXPECT_EQ(wine.run({"C:\\Program Files\\VELMORIX\\velmorix.exe", "--version"}, "version.txt"), 0);
  EXPECT_NE(wine.output("version.txt").find("velmorix " VELMORIX_VERSION), std::string::npos) << wine.output("version.txt");
  ASSERT_EQ(wine.run({"reg", "add", "HKCU\\Software\\VELMORIX", "/v", "Speed", "/d", "max", "/f"}), 0);
  // Every shortcut starts in the program's folder, never in System32, the installer's last.
  int links = 0;
  for (const auto& entry : fs::directory_iterator(menu)) {
    ++links;
    EXPECT_EQ(link_start_folder(entry.path().string()), "C:\\Program Files\\VELMORIX") << entry.path();
  }
  EXPECT_EQ(links, 4);
  EXPECT_EQ(uninstall_value(wine, "Publisher"), "The VELMORIX developers");
  EXPECT_EQ(uninstall_value(wine, "URLInfoAbout"), "C:\\Program Files\\VELMORIX\\README.txt");
  EXPECT_TRUE(fs::exists(program + "/README.txt"));
  const std::string size = uninstall_value(wine, "EstimatedSize");  // in KB, as reg writes a DWORD: 0x...
  const long kb = size.empty() ? 0 : std::strtol(size.c_str(), nullptr, 0);
  EXPECT_GT(kb * 1024, static_cast<long>(fs::file_size(placed[0]) + fs::file_size(placed[2]))) << size;
  EXPECT_LT(kb, 20000) << size;
  // The installer and its uninstaller carry the program's icon and their version.
  for (const std::string& file : {windows_build() + "/velmorix-setup.exe", placed[1]}) {
    const std::string listed = output_of("wrestool -l '" + file + "' 2>/dev/null");
    for (const char* icon : {"size=1128]", "size=4264]", "size=9640]"})  // 16, 32 and 48 pixels as bitmaps
      EXPECT_NE(listed.find(icon), std::string::npos) << file << ":\n" << listed;
    EXPECT_NE(listed.find("[type=version "), std::string::npos) << file << ":\n" << listed;
  }

  EXPECT_EQ(wine.run({"C:\\Program Files\\VELMORIX\\uninstall.exe", "/S"}), 0) << wine.output();
  wine.wait_for_all();  // the uninstaller works from a copy of itself, and returns at once
  for (const std::string& path : placed) EXPECT_FALSE(fs::exists(path)) << path;
  EXPECT_FALSE(fs::exists(program));
  EXPECT_FALSE(fs::exists(menu));
  EXPECT_NE(wine.run({"reg", "query", key}, "reg.txt"), 0) << "the uninstaller's entry is left";
  EXPECT_NE(wine.run({"reg", "query", "HKCU\\Software\\VELMORIX"}, "reg.txt"), 0) << "the settings are left";
}
