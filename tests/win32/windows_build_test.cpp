// The Windows build (its path in VELMORIX_WINDOWS_BINARY, which scripts/test sets to
// build-windows/velmorix.exe) run under Wine beside this build: the same text screens headless,
// cell for cell, and a real window on an X display of the test's own, typed with xdotool.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/window/window_run.h"
#include "tests/support.h"

namespace {

using namespace std::chrono_literals;

const char* windows_binary() {
  const char* exe = std::getenv("VELMORIX_WINDOWS_BINARY");
  return exe && *exe && std::filesystem::exists(exe) ? exe : nullptr;
}

std::string wine() {
  const char* named = std::getenv("VELMORIX_WINE");
  if (named && *named) return named;
  return std::filesystem::exists("/usr/lib/wine/wine64") ? "/usr/lib/wine/wine64" : "wine64";
}

// No sound drivers to complain, and no menu entries in the host's desktop.
constexpr const char* wine_overrides = "winealsa.drv,winepulse.drv,winemenubuilder.exe=d";

// Beside the prefix: what Wine writes outside it goes there, not into the user's home.
std::string wine_home(const std::string& prefix) {
  std::filesystem::create_directories(prefix + "-home");
  return prefix + "-home";
}

// Wine in a prefix and a home of the test's own, silent.
std::string wine_environment(const std::string& prefix) {
  return "env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME='" + wine_home(prefix) + "' WINEPREFIX='" +
         prefix + "' WINEDEBUG=-all WINEDLLOVERRIDES='" + wine_overrides + "' ";
}

#define SKIP_WITHOUT_WINDOWS_BUILD()                                                                          \
  if (!windows_binary())                                                                                       \
    GTEST_SKIP() << "VELMORIX_WINDOWS_BINARY names no Windows build of velmorix (scripts/test sets it to "   \
                    "build-windows/velmorix.exe)";                                                            \
  if (std::system(("command -v '" + wine() + "' >/dev/null 2>&1").c_str()) != 0)                             \
  GTEST_SKIP() << wine() << " is not installed (wine64), so the Windows build cannot run here"

int headless_run(const std::string& command, const std::string& dir, const std::string& keys) {
  std::string line = command + " --headless --clock=1700000000 '--dump=" + dir + "' '--keys=" + keys + "' </dev/null >/dev/null 2>'" +
                     dir + ".stderr'";
  int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> text_dumps(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

namespace {

// Of the PE header: the subsystem (2 a window's program, 3 a console's) and the COFF symbols.
struct PeHeader {
  int subsystem = -1;
  std::uint32_t symbols = 0;
};

PeHeader pe_header(const std::string& path) {
  const std::string bytes = file_contents(path);
  auto field = [&](std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;)
      value = value << 8 | (at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0);
    return value;
  };
  const std::size_t pe = field(0x3c, 4);
  if (bytes.size() < 0x40 || bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return {};
  return {static_cast<int>(field(pe + 24 + 68, 2)), field(pe + 4 + 12, 4)};
}

bool release_tree(const std::string& binary) {
  const std::string cache = file_contents((std::filesystem::path(binary).parent_path() / "CMakeCache.txt").string());
  return cache.find("CMAKE_BUILD_TYPE:STRING=Release\n") != std::string::npos ||
         cache.find("CMAKE_BUILD_TYPE:STRING=MinSizeRel\n") != std::string::npos;
}

// The program's stdout and stderr, each through a pipe, as scripts read them, and its exit code.
struct PipedRun {
  int exit_code = -1;
  std::string out, err;
};

PipedRun piped_run(const std::string& dir, const std::string& arguments) {
  const std::string run = wine_environment(dir + "/prefix") + "'" + wine() + "' '" + windows_binary() + "' " + arguments;
  std::system(("{ { " + run + " </dev/null; echo $? >'" + dir + "/code'; } 2>&1 1>&3 | cat >'" + dir + "/err'; } 3>&1 | cat >'" +
               dir + "/out'").c_str());
  const std::string code = file_contents(dir + "/code");
  return {code.empty() ? -1 : std::atoi(code.c_str()), file_contents(dir + "/out"), file_contents(dir + "/err")};
}

}  // namespace

// A program of the Windows subsystem, for which the Start menu opens no console; stripped in Release.
TEST(WindowsBuild, TheProgramAndItsSaverAreOfTheWindowsSubsystem) {
  if (!windows_binary())
    GTEST_SKIP() << "VELMORIX_WINDOWS_BINARY names no Windows build of velmorix (scripts/test sets it to "
                    "build-windows/velmorix.exe)";
  const std::string exe = windows_binary();
  const std::string saver = (std::filesystem::path(exe).parent_path() / "velmorix.scr").string();
  for (const std::string& path : {exe, saver}) {
    SCOPED_TRACE(path);
    const PeHeader header = pe_header(path);
    EXPECT_EQ(header.subsystem, 2);
    if (release_tree(exe)) {
      EXPECT_EQ(header.symbols, 0u) << "not stripped";
    }
  }
}

// Without a console of its own it still writes through the pipes it is given, and keeps its codes.
TEST(WindowsBuild, ItsOutputAndExitCodesReachPipes) {
  SKIP_WITHOUT_WINDOWS_BUILD();
  const std::string dir = temporary_directory("windows-piped");  // its prefix made once
  PipedRun run = piped_run(dir, "--version");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.rfind("velmorix 0.1.0", 0), 0u) << run.out;
  run = piped_run(dir, "--bogus");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("velmorix: unknown option '--bogus'"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("usage: velmorix"), std::string::npos) << run.err;
  run = piped_run(dir, "--headless --stats '--keys=<Esc>' a");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("stats: kind=attractor"), std::string::npos) << run.err;
}

// Up to the dialogue's screen with the exponent, whose digits the C library's sine may change.
TEST(WindowsBuild, TheTextScreensUpToTheExponentAreLinuxsCellForCell) {
  SKIP_WITHOUT_WINDOWS_BUILD();
  const std::string keys = "t<Esc>bd<Enter><Enter>aaaa<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>a";
  const std::string prefix = temporary_directory("windows-headless-prefix");
  const std::string on_windows = wine_environment(prefix) + "'" + wine() + "' '" + windows_binary() + "'";
  const std::string windows = temporary_directory("windows-headless"), linux = temporary_directory("linux-headless");
  EXPECT_EQ(headless_run(on_windows, windows, keys), 3) << file_contents(windows + ".stderr");
  EXPECT_EQ(headless_run(program_shell_command(), linux, keys), 3) << file_contents(linux + ".stderr");
  const std::vector<std::string> names = text_dumps(linux);
  ASSERT_EQ(text_dumps(windows), names);
  bool exponent_seen = false;
  int compared = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string text = file_contents(linux + "/" + name + ".txt");
    if (text.find("Lyapunov exponent: ") != std::string::npos) {
      exponent_seen = true;
      break;
    }
    EXPECT_EQ(file_contents(windows + "/" + name + ".txt"), text);
    EXPECT_EQ(file_contents(windows + "/" + name + ".attr"), file_contents(linux + "/" + name + ".attr"));
    ++compared;
  }
  EXPECT_TRUE(exponent_seen) << "the script reaches the exponent";
  EXPECT_GE(compared, 5) << "the help page, the menu and the dialogue's screens before the exponent";
  EXPECT_TRUE(std::filesystem::exists(windows + "/0001.png")) << "the title's picture, dumped through zlib";
}

namespace {

constexpr Rgb light_grey{0xAA, 0xAA, 0xAA};
constexpr Rgb magenta{0xAA, 0x00, 0xAA};
constexpr Rgb light_magenta{0xFF, 0x55, 0xFF};
constexpr Rgb light_blue{0x55, 0x55, 0xFF};

bool menu(const Screenshot& s) { return s.share(5, 3, light_blue) > 0.1 && s.share(40, 18, light_grey) > 0.9; }
bool dialogue_with_exponent(const Screenshot& s) {
  return s.share(60, 10, light_grey) > 0.9 && s.share(5, 3, light_magenta) > 0.1 && s.share(20, 16, magenta) > 0.05;
}
// The title's orbit and credits: many lit pixels in several colours.
bool title_picture(const Screenshot& s) {
  std::vector<int> colours;
  std::size_t lit = 0;
  for (std::size_t i = 0; i + 2 < s.pixels.size(); i += 3) {
    int rgb = s.pixels[i] << 16 | s.pixels[i + 1] << 8 | s.pixels[i + 2];
    if (rgb == 0) continue;
    ++lit;
    if (colours.size() < 16 && std::find(colours.begin(), colours.end(), rgb) == colours.end()) colours.push_back(rgb);
  }
  return lit > 2000 && colours.size() >= 3;
}

// velmorix.exe under Wine on the display, typed through XTEST once its window has the focus.
class WineWindow {
 public:
  WineWindow(const std::string& display, const std::string& prefix, const std::string& dir)
      : display_(display), dir_(dir), home_(wine_home(prefix)), child_({wine(), windows_binary()}, [&] {
          if (chdir(dir.c_str()) != 0) _exit(126);
          setenv("DISPLAY", display.c_str(), 1);
          for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) unsetenv(name);
          setenv("HOME", home_.c_str(), 1);
          setenv("WINEPREFIX", prefix.c_str(), 1);
          setenv("WINEDEBUG", "-all", 1);
          setenv("WINEDLLOVERRIDES", wine_overrides, 1);
        }) {}

  bool find_window() {
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end && running();) {
      window_ = output_of(on_display("xdotool search --onlyvisible --name '^VELMORIX' 2>/dev/null"));
      if (!window_.empty()) {
        window_ = window_.substr(0, window_.find('\n'));
        return true;
      }
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  void keys(const std::vector<std::string>& names) {
    std::system(on_display("timeout 10 xdotool windowfocus --sync " + window_ + " >/dev/null 2>&1").c_str());
    for (const std::string& name : names)
      std::system(on_display("timeout 10 xdotool key " + name + " >/dev/null 2>&1").c_str());
  }

  bool wait_for(const std::function<bool(const Screenshot&)>& shown, Screenshot& last) {
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end && running();) {
      std::string path = dir_ + "/window.png";
      std::remove(path.c_str());
      std::system(on_display("timeout 10 import -window " + window_ + " png:" + path + " >/dev/null 2>&1").c_str());
      last = {};
      if (read_rgb_png(path, last) && shown(last)) return true;
      std::this_thread::sleep_for(200ms);
    }
    return false;
  }

  int exit_code() { return child_.exit_code(60s); }
  bool running() { return child_.running(); }

 private:
  std::string on_display(const std::string& command) const { return "DISPLAY=" + display_ + " " + command; }

  std::string display_, dir_, home_, window_;
  ChildProcess child_;
};

}  // namespace

TEST(WindowsBuild, AWindowUnderWineShowsTheTitleTakesKeysAndEndsWithZero) {
  SKIP_WITHOUT_WINDOWS_BUILD();
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  const std::string prefix = temporary_directory("windows-window-prefix");
  // The prefix made before there is a display, so that no window of Wine's own shows on it.
  ASSERT_EQ(std::system((wine_environment(prefix) + "'" + wine() + "' '" + windows_binary() +
                         "' --headless '--keys=<Esc>' >/dev/null 2>&1 </dev/null")
                            .c_str()) >> 8,
            3);
  // Its desktop, which has no display, goes with its wineserver.
  std::string server = (std::filesystem::path(wine()).parent_path() / "wineserver").string();
  if (!std::filesystem::exists(server)) server = "wineserver";
  std::system((wine_environment(prefix) + "'" + server + "' -w").c_str());
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  WineWindow run(display.name(), prefix, temporary_directory("windows-window"));
  ASSERT_TRUE(run.find_window());
  Screenshot shot;
  EXPECT_TRUE(run.wait_for(title_picture, shot)) << "the title's orbit and credits";
  run.keys({"t", "Escape"});  // t ends the title, Esc the help page
  ASSERT_TRUE(run.wait_for(menu, shot)) << "the graphics-mode menu";
  run.keys({"b", "d", "Return", "Return", "a", "a", "a", "a"});
  run.keys(std::vector<std::string>(8, "Return"));
  ASSERT_TRUE(run.wait_for(dialogue_with_exponent, shot)) << "the dialogue's box with the exponent";
  run.keys({"Escape"});
  EXPECT_TRUE(run.wait_for(menu, shot)) << "Esc goes back to the menu";
  run.keys({"Escape", "q"});  // q for the exit picture
  EXPECT_EQ(run.exit_code(), 0);
  std::system((wine_environment(prefix) + "'" + server + "' -w").c_str());  // Wine's desktop leaves the display first
}
