// One interactive cycle in a real window on a virtual X display, typed with xdotool.
#include <fcntl.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/window_test_close.h"
#include "tests/support.h"

namespace {

using namespace std::chrono_literals;

struct Rgb {
  int r, g, b;
};
constexpr Rgb light_grey{0xAA, 0xAA, 0xAA};
constexpr Rgb magenta{0xAA, 0x00, 0xAA};
constexpr Rgb light_magenta{0xFF, 0x55, 0xFF};
constexpr Rgb light_red{0xFF, 0x55, 0x55};
constexpr Rgb light_blue{0x55, 0x55, 0xFF};

// A screenshot of the window, looked at in the 80 x 25 cells of the text screen.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // RGB

  // Share of the pixels of a cell (1-based column and row) that show about this colour.
  double share(int column, int row, Rgb colour) const {
    int x0 = (column - 1) * width / 80, x1 = column * width / 80;
    int y0 = (row - 1) * height / 25, y1 = row * height / 25;
    int near = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all) {
        const unsigned char* p = &pixels[(std::size_t(y) * width + x) * 3];
        near += std::abs(p[0] - colour.r) + std::abs(p[1] - colour.g) + std::abs(p[2] - colour.b) < 60;
      }
    return all ? double(near) / all : 0.0;
  }
};

bool read_rgb_png(const std::string& path, Screenshot& shot) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  shot.pixels.resize(PNG_IMAGE_SIZE(image));
  bool ok = png_image_finish_read(&image, nullptr, shot.pixels.data(), 0, nullptr);
  png_image_free(&image);
  return ok;
}

std::string output_of(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  return text;
}

// An X display of the test's own, so that no other window covers this one or takes its keys.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(pipe_ends[0]);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      std::string fd = std::to_string(pipe_ends[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipe_ends[1]);
    char number[16] = {};
    ssize_t got = read(pipe_ends[0], number, sizeof number - 1);  // the server writes it once it listens
    close(pipe_ends[0]);
    if (got > 0) {
      name_ = ":";
      name_.append(number, std::strcspn(number, "\n"));
    }
  }
  ~PrivateDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

class WindowRun {
 public:
  WindowRun(const std::string& display, const std::string& dir, std::vector<std::string> arguments = {})
      : display_(display), dir_(dir) {
    std::vector<char*> argv{const_cast<char*>(VELMORIX_BINARY)};
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("DISPLAY", display.c_str(), 1);
      execv(VELMORIX_BINARY, argv.data());
      _exit(127);
    }
  }
  ~WindowRun() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The program's window, once it is mapped.
  bool find_window() {
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end && running();) {
      window_ = output_of(on_display("xdotool search --onlyvisible --pid " + std::to_string(pid_) +
                                     " --name '^VELMORIX' 2>/dev/null"));
      if (!window_.empty()) {
        window_ = window_.substr(0, window_.find('\n'));
        return true;
      }
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  void keys(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      std::system(on_display("timeout 10 xdotool key --window " + window_ + " " + name + " >/dev/null 2>&1").c_str());
      std::this_thread::sleep_for(50ms);
    }
  }

  Screenshot screenshot() {
    Screenshot shot;
    std::string path = dir_ + "/window.png";
    std::remove(path.c_str());
    // A window that has gone can leave import waiting for ever.
    std::system(on_display("timeout 10 import -window " + window_ + " png:" + path + " >/dev/null 2>&1").c_str());
    read_rgb_png(path, shot);
    return shot;
  }

  // Takes screenshots until one shows what is wanted, for up to 20 seconds, while the program runs.
  bool wait_for(const std::function<bool(const Screenshot&)>& shown, Screenshot& last) {
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end && running();) {
      last = screenshot();
      if (last.width > 0 && shown(last)) return true;
      std::this_thread::sleep_for(200ms);
    }
    return false;
  }

  int exit_code(std::chrono::milliseconds patience = 20s) {
    for (auto end = std::chrono::steady_clock::now() + patience; std::chrono::steady_clock::now() < end && running();)
      std::this_thread::sleep_for(100ms);
    return exited_ ? exit_code_ : -1;
  }

  const std::string& window() const { return window_; }

  bool running() {
    int status = 0;
    if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return !exited_;
  }

 private:
  std::string on_display(const std::string& command) const { return "DISPLAY=" + display_ + " " + command; }

  std::string display_;
  std::string dir_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int exit_code_ = -1;
  std::string window_;
};

// Whether the program's window takes a WM_DELETE_WINDOW; after the window is found.
bool close_window(const std::string& display, const std::string& window) {
  std::string old = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  setenv("DISPLAY", display.c_str(), 1);
  bool sent = ask_to_close(window);
  setenv("DISPLAY", old.c_str(), 1);
  return sent;
}

// Box B of the dialogue, grey on the light magenta backdrop, with the exponent on row 16.
bool dialogue_with_exponent(const Screenshot& s) {
  return s.share(60, 10, light_grey) > 0.9 && s.share(40, 21, light_grey) < 0.1 && s.share(5, 3, light_magenta) > 0.1 &&
         s.share(14, 10, magenta) > 0.05 && s.share(69, 10, magenta) > 0.1 && s.share(20, 16, magenta) > 0.05;
}
bool summary(const Screenshot& s) { return s.share(5, 3, light_red) > 0.1 && s.share(40, 12, light_grey) > 0.5; }
bool menu(const Screenshot& s) { return s.share(5, 3, light_blue) > 0.1 && s.share(40, 18, light_grey) > 0.9; }

}  // namespace

TEST(InteractiveWindow, OneCycleTypedIntoTheWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  WindowRun run(display.name(), temporary_directory("window"));
  ASSERT_TRUE(run.find_window());
  run.keys({"Escape", "b", "d", "Return", "Return", "a", "a", "a", "a"});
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
  EXPECT_EQ(run.exit_code(), 0);
}

TEST(InteractiveWindow, AMapShowsItsRowsAsTheyComeAndClosingTheWindowEndsItAtOnce) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  // One thread, so that the map in 107h would take long enough to be seen half done.
  WindowRun run(display.name(), temporary_directory("window-map"), {"--threads=1"});
  ASSERT_TRUE(run.find_window());
  run.keys({"Escape", "e", "c", "Return", "Return", "a", "b", "a"});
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
