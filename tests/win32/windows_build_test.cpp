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

#include "tests/gif/gif_judge.h"
#include "tests/own_display.h"
#include "tests/window/window_run.h"
#include "platform/version.h"
#include "tests/support.h"

namespace {

using namespace std::chrono_literals;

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
  if (std::system(("command -v '" + wine_program() + "' >/dev/null 2>&1").c_str()) != 0)                             \
  GTEST_SKIP() << wine_program() << " is not installed (wine64), so the Windows build cannot run here"

int headless_run(const std::string& command, const std::string& dir, const std::string& keys) {
  std::string line = command + " --headless --clock=1700000000 '--dump=" + dir + "' '--keys=" + keys + "' </dev/null >/dev/null 2>'" +
                     dir + ".stderr'";
  int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder of the test's own, removed with what is in it when the test ends, pass or fail.
struct OwnFolder {
  explicit OwnFolder(const std::string& name) : path(temporary_directory(name)) {}
  ~OwnFolder() { remove_temporary_directory(path); }
  std::string path;
};

// Waits for the prefix's wineserver to end, so that nothing of it is left when its folder goes.
void wine_server_ends(const std::string& prefix) {
  std::string server = (std::filesystem::path(wine_program()).parent_path() / "wineserver").string();
  if (!std::filesystem::exists(server)) server = "wineserver";
  std::system((wine_environment(prefix) + "timeout 60 '" + server + "' -w").c_str());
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
  const std::string run = wine_environment(dir + "/prefix") + "'" + wine_program() + "' '" + windows_binary() + "' " + arguments;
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
  EXPECT_EQ(run.out.rfind("velmorix " VELMORIX_VERSION, 0), 0u) << run.out;
  run = piped_run(dir, "--bogus");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("velmorix: unknown option '--bogus'"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("usage: velmorix"), std::string::npos) << run.err;
  run = piped_run(dir, "--help");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("%LOCALAPPDATA%\\VELMORIX\\history"), std::string::npos) << run.out;
  for (const char* foreign : {"--root", "--window-id", "~/.local", "X11", "XScreenSaver"})
    EXPECT_EQ(run.out.find(foreign), std::string::npos) << foreign << " is not Windows':\n" << run.out;
  run = piped_run(dir, "--headless --stats '--keys=<Esc>' a");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("stats: kind=attractor"), std::string::npos) << run.err;
}

// Up to the dialogue's screen with the exponent, whose digits the C library's sine may change.
TEST(WindowsBuild, TheTextScreensUpToTheExponentAreLinuxsCellForCell) {
  SKIP_WITHOUT_WINDOWS_BUILD();
  const std::string keys = "t<Esc>bd<Enter><Enter>aaaa<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>a";
  const std::string prefix = temporary_directory("windows-headless-prefix");
  const std::string on_windows = wine_environment(prefix) + "'" + wine_program() + "' '" + windows_binary() + "'";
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
  // `as_from_the_start_menu`: through Wine's start, which gives it no standard handles at all, as
  // Explorer starts a program.
  WineWindow(const std::string& display, const std::string& prefix, const std::string& dir,
             const char* argument = nullptr, bool as_from_the_start_menu = false)
      : display_(display), dir_(dir), home_(wine_home(prefix)),
        child_(wine_command(argument, as_from_the_start_menu), [&] {
          if (chdir(dir.c_str()) != 0) _exit(126);
          setenv("DISPLAY", display.c_str(), 1);
          for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) unsetenv(name);
          setenv("HOME", home_.c_str(), 1);
          setenv("WINEPREFIX", prefix.c_str(), 1);
          setenv("WINEDEBUG", "-all", 1);
          setenv("WINEDLLOVERRIDES", wine_overrides, 1);
        }) {}

  static std::vector<std::string> wine_command(const char* argument, bool as_from_the_start_menu) {
    std::vector<std::string> command{wine_program()};
    if (as_from_the_start_menu) command.insert(command.end(), {"start", "/wait", "/unix"});
    command.push_back(windows_binary());
    if (argument) command.push_back(argument);
    return command;
  }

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
  ASSERT_EQ(std::system((wine_environment(prefix) + "'" + wine_program() + "' '" + windows_binary() +
                         "' --headless '--keys=<Esc>' >/dev/null 2>&1 </dev/null")
                            .c_str()) >> 8,
            3);
  // Its desktop, which has no display, goes with its wineserver.
  std::string server = (std::filesystem::path(wine_program()).parent_path() / "wineserver").string();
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

namespace {

// The files of that name under any user's folder `within` (as Pictures or AppData/Local) of the prefix.
std::vector<std::string> users_files(const std::string& prefix, const std::string& within, const std::string& name) {
  std::vector<std::string> found;
  std::error_code ignored;
  for (const auto& user : std::filesystem::directory_iterator(prefix + "/drive_c/users", ignored)) {
    const auto path = user.path() / within / name;
    if (std::filesystem::exists(path)) found.push_back(path.string());
  }
  return found;
}

// A prefix made before there is a display, so that no window of Wine's own shows on it.
void make_prefix(const std::string& prefix) {
  std::system((wine_environment(prefix) + "'" + wine_program() + "' '" + windows_binary() +
               "' --headless '--keys=<Esc>' >/dev/null 2>&1 </dev/null").c_str());
  wine_server_ends(prefix);
}

// An attractor under way: no dialogue's grey, and many lit pixels.
bool lit_picture(const Screenshot& s) {
  if (s.share(60, 10, light_grey) > 0.1) return false;
  std::size_t lit = 0;
  for (std::size_t i = 0; i + 2 < s.pixels.size(); i += 3) lit += (s.pixels[i] | s.pixels[i + 1] | s.pixels[i + 2]) != 0;
  return lit > 3000;
}

}  // namespace

// Started as the Start menu starts it, with no console, the window saves where Windows users
// look, in Pictures\VELMORIX, not in its start folder; and its automatic pictures' history goes
// to %LOCALAPPDATA%\VELMORIX\history.
TEST(WindowsBuild, AWindowWithoutAConsoleSavesInPicturesAndKeepsItsHistoryInLocalAppData) {
  SKIP_WITHOUT_WINDOWS_BUILD();
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  OwnFolder dir("windows-pictures");
  const std::string prefix = dir.path + "/prefix", start = dir.path + "/start";
  std::filesystem::create_directories(start);
  make_prefix(prefix);
  {
    OwnDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    WineWindow run(display.name(), prefix, start, nullptr, true);
    ASSERT_TRUE(run.find_window());
    Screenshot shot;
    run.keys({"t", "Escape"});
    ASSERT_TRUE(run.wait_for(menu, shot)) << "the graphics-mode menu";
    run.keys({"b", "d", "Return", "Return", "a", "a", "a", "a"});
    run.keys(std::vector<std::string>(8, "Return"));
    ASSERT_TRUE(run.wait_for(dialogue_with_exponent, shot)) << "the dialogue's box with the exponent";
    run.keys({"a"});
    ASSERT_TRUE(run.wait_for(lit_picture, shot)) << "the picture";
    run.keys({"x"});
    // Stopped, with the save prompt: two screenshots alike. Tab before would be drained with x.
    std::vector<unsigned char> previous;
    auto still = [&previous](const Screenshot& now) {
      bool same = now.pixels == previous;
      previous = now.pixels;
      return same && lit_picture(now);
    };
    ASSERT_TRUE(run.wait_for(still, shot)) << "the picture stopped";
    run.keys({"Tab"});
    for (auto end = std::chrono::steady_clock::now() + 60s;
         users_files(prefix, "Pictures/VELMORIX", "velmori1.gif").empty() && std::chrono::steady_clock::now() < end;)
      std::this_thread::sleep_for(100ms);
    run.keys({"k", "k"});  // the key after the tune, and the result box's
    const std::vector<std::string> saved = users_files(prefix, "Pictures/VELMORIX", "velmori1.gif");
    std::string seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(start)) seen += entry.path().string() + "\n";
    for (const std::string& folder : users_files(prefix, "Pictures", "VELMORIX")) seen += folder + "\n";
    ASSERT_EQ(saved.size(), 1u) << "no velmori1.gif in a user's Pictures\\VELMORIX; there are:\n" << seen;
    DecodedGif gif;
    std::string error;
    bool decoded = false;  // once its last row is written
    for (auto end = std::chrono::steady_clock::now() + 60s; !decoded && std::chrono::steady_clock::now() < end;)
      if (!(decoded = decode_gif(saved[0], gif, error))) std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(decoded) << error;
    EXPECT_FALSE(std::filesystem::exists(start + "/velmori1.gif")) << "saved in the start folder";
  }
  wine_server_ends(prefix);
  {
    OwnDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    WineWindow run(display.name(), prefix, start, "a", true);
    ASSERT_TRUE(run.find_window());
    for (auto end = std::chrono::steady_clock::now() + 60s;
         users_files(prefix, "AppData/Local/VELMORIX", "history").empty() && std::chrono::steady_clock::now() < end;)
      std::this_thread::sleep_for(100ms);
    const std::vector<std::string> history = users_files(prefix, "AppData/Local/VELMORIX", "history");
    ASSERT_EQ(history.size(), 1u) << "no history in a user's AppData\\Local\\VELMORIX";
    EXPECT_NE(file_contents(history[0]).find("--formula="), std::string::npos) << file_contents(history[0]);
  }
  wine_server_ends(prefix);
}

namespace {

// Pillow's pixels of a GIF file; false when it cannot decode the whole picture.
bool pillow_pixels(const std::string& gif, const std::string& out, std::vector<std::uint8_t>& pixels) {
  const std::string script = "import sys; from PIL import Image; im = Image.open(sys.argv[1]); im.load(); "
                             "open(sys.argv[2], 'wb').write(im.tobytes())";
  if (std::system(("/usr/bin/python3 -c \"" + script + "\" '" + gif + "' '" + out + "' 2>/dev/null").c_str()) != 0)
    return false;
  const std::string bytes = file_contents(out);
  pixels.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

// Tab's file from velmorix.exe under Wine, from the keys of a Linux run: every byte as written
// (no CR before an LF), so that giflib and Pillow decode it as they do the Linux file. The maps
// are drawn through each build's own sine, so that the exponents differ in chaotic pixels by a
// few shades; the file's layout, its colour table and most of its pixels are the same.
TEST(WindowsBuild, ItsSavedGifDecodesWithGiflibAndPillowAsTheLinuxOne) {
  SKIP_WITHOUT_WINDOWS_BUILD();
  if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0) GTEST_SKIP() << "no Pillow (python3-pil)";
  const std::string keys = "t<Esc>ac<Enter><Enter>aba x<idle 1000><Tab>k<idle 1>k<idle 1>k<idle 1>k<Esc>q";
  OwnFolder windows("windows-gif"), linux("linux-gif");
  const std::string prefix = windows.path + "/prefix";
  const std::string run = "cd '%s' && %s --headless --clock=1700000000 --threads=4 '--keys=" + keys +
                          "' </dev/null >/dev/null 2>&1";
  auto in = [&](const std::string& dir, const std::string& command) {
    std::string line = run;
    line.replace(line.find("%s"), 2, dir);
    line.replace(line.find("%s"), 2, command);
    return std::system(line.c_str());
  };
  EXPECT_EQ(in(windows.path, wine_environment(prefix) + "'" + wine_program() + "' '" + windows_binary() + "'"), 0);
  wine_server_ends(prefix);
  EXPECT_EQ(in(linux.path, program_shell_command()), 0);
  const std::string files[] = {windows.path + "/velmori1.gif", linux.path + "/velmori1.gif"};
  DecodedGif gifs[2];
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(files[i]);
    std::string error;
    ASSERT_TRUE(decode_gif(files[i], gifs[i], error)) << "giflib: " << error;
    std::vector<std::uint8_t> pillow;
    ASSERT_TRUE(pillow_pixels(files[i], files[i] + ".pixels", pillow)) << "Pillow cannot decode it";
    EXPECT_TRUE(pillow == gifs[i].pixels) << "Pillow and giflib decode it differently";
  }
  const std::string bytes[] = {file_contents(files[0]), file_contents(files[1])};
  const std::size_t layout = 13 + 256 * 3 + 10 + 1;  // header, screen, colour table, image descriptor, code size
  EXPECT_EQ(bytes[0].substr(0, layout), bytes[1].substr(0, layout));
  EXPECT_EQ(bytes[0].back(), ';') << "the trailer ends the file";
  ASSERT_EQ(gifs[0].width, 320);
  ASSERT_EQ(gifs[0].height, 200);
  ASSERT_EQ(gifs[0].pixels.size(), gifs[1].pixels.size());
  std::size_t same = 0, near = 0;
  for (std::size_t i = 0; i < gifs[0].pixels.size(); ++i) {
    const int difference = std::abs(gifs[0].pixels[i] - gifs[1].pixels[i]);
    same += difference == 0;
    near += difference <= 8;
  }
  EXPECT_GT(same, gifs[0].pixels.size() * 4 / 10) << "pixels of the same shade";
  EXPECT_GT(near, gifs[0].pixels.size() * 85 / 100) << "pixels within 8 shades";
}

namespace {

// One resource of a PE file as wrestool extracts it; empty when there is none.
std::string resource(const std::string& file, const std::string& selection, const std::string& dir) {
  const std::string out = dir + "/resource";
  std::filesystem::remove(out);
  std::system(("wrestool -x --raw " + selection + " '" + file + "' -o '" + out + "' 2>/dev/null").c_str());
  return file_contents(out);
}

// The UTF-16 text of a resource, its ASCII characters alone.
std::string ascii_of_utf16(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    if (bytes[i + 1] == 0 && bytes[i] >= 32 && bytes[i] < 127) text += bytes[i];
    else text += '|';
  return text;
}

// The value after `key` in a version resource's text, past the padding.
std::string version_value(const std::string& text, const std::string& key) {
  std::size_t at = text.find(key + "|");
  if (at == std::string::npos) return "";
  at = text.find_first_not_of('|', at + key.size());
  return at == std::string::npos ? "" : text.substr(at, text.find('|', at) - at);
}

}  // namespace

// The icon drawn at build time in four sizes, the version of the build, the name that the
// screen-saver settings list, and the manifest, in both files.
TEST(WindowsBuild, ItsFilesCarryTheIconVersionNameAndManifest) {
  if (!windows_binary()) GTEST_SKIP() << "VELMORIX_WINDOWS_BINARY names no Windows build of velmorix";
  if (std::system("command -v wrestool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no wrestool (icoutils)";
  OwnFolder dir("windows-resources");
  const std::string exe = windows_binary();
  for (const std::string& file : {exe, (std::filesystem::path(exe).parent_path() / "velmorix.scr").string()}) {
    SCOPED_TRACE(file);
    const std::string icon = dir.path + "/icon.ico";
    std::system(("wrestool -x -t14 '" + file + "' -o '" + icon + "' 2>/dev/null").c_str());
    const std::string sizes = output_of("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                                        "im = Image.open(sys.argv[1]); print(sorted(im.info['sizes']))\" '" + icon + "'");
    EXPECT_EQ(sizes, "[(16, 16), (32, 32), (48, 48), (256, 256)]\n");
    const std::string largest = output_of("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                                          "im = Image.open(sys.argv[1]); im.size = (256, 256); "
                                          "print(sum(1 for a in im.getdata(3) if a > 0) > 5000)\" '" + icon + "'");
    EXPECT_EQ(largest, "True\n") << "the attractor, not an empty square";
    const std::string version = ascii_of_utf16(resource(file, "-t16", dir.path));
    EXPECT_EQ(version_value(version, "ProductVersion"), VELMORIX_VERSION) << version;
    EXPECT_EQ(version_value(version, "FileVersion"), VELMORIX_VERSION) << version;
    EXPECT_EQ(version_value(version, "CompanyName"), "The VELMORIX developers") << version;
    EXPECT_NE(ascii_of_utf16(resource(file, "-t6 -n1", dir.path)).find("VELMORIX"), std::string::npos);
    const std::string manifest = resource(file, "-t24 -n1", dir.path);
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos) << manifest;
  }
}
