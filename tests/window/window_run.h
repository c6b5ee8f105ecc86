#pragma once
// The velmorix binary in a real window on an X display of the test's own, typed with xdotool and
// looked at in screenshots.
#include <fcntl.h>
#include <png.h>
#include <signal.h>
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

#include "tests/child_process.h"
#include "tests/own_display.h"
#include "tests/support.h"

struct Rgb {
  int r, g, b;
};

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

bool read_rgb_png(const std::string& path, Screenshot& shot);
// The words that start the program with these arguments.
std::vector<std::string> with_program(const std::vector<std::string>& arguments);
// Asks the window manager's way for the window on `display` to close; false if it could not be sent.
bool close_window(const std::string& display, const std::string& window);
std::string output_of(const std::string& command);

class WindowRun {
 public:
  WindowRun(const std::string& display, const std::string& dir, std::vector<std::string> arguments = {})
      : display_(display), dir_(dir), child_(with_program(arguments), [&] {
          if (chdir(dir.c_str()) != 0) _exit(126);
          setenv("DISPLAY", display.c_str(), 1);
          setenv("XDG_STATE_HOME", dir.c_str(), 1);  // the picture history in the run's own folder
        }) {}

  // The program's window, once it is mapped.
  bool find_window() {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20) * patience_factor(); std::chrono::steady_clock::now() < end && running();) {
      window_ = output_of(on_display("xdotool search --onlyvisible --pid " + std::to_string(child_.pid()) +
                                     " --name '^VELMORIX' 2>/dev/null"));
      if (!window_.empty()) {
        window_ = window_.substr(0, window_.find('\n'));
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  void keys(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      std::system(on_display("timeout 10 xdotool key --window " + window_ + " " + name + " >/dev/null 2>&1").c_str());
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  // A click of the left button in the middle of the window.
  void click() {
    std::system(on_display("timeout 10 xdotool mousemove --window " + window_ + " 100 100 click 1 >/dev/null 2>&1")
                    .c_str());
  }

  const std::string& window() const { return window_; }

  Screenshot screenshot() {
    Screenshot shot;
    std::string path = dir_ + "/window.png";
    std::remove(path.c_str());
    // A window that has gone can leave import waiting for ever.
    std::system(on_display("timeout 10 import -window " + window_ + " png:" + path + " >/dev/null 2>&1").c_str());
    read_rgb_png(path, shot);
    return shot;
  }

  // Takes screenshots until one shows what is wanted, for up to 20 seconds (times the patience
  // factor), while the program runs.
  bool wait_for(const std::function<bool(const Screenshot&)>& shown, Screenshot& last) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20) * patience_factor(); std::chrono::steady_clock::now() < end && running();) {
      last = screenshot();
      if (last.width > 0 && shown(last)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
  }

  int exit_code(std::chrono::milliseconds patience = std::chrono::seconds(20)) {
    return child_.exit_code(patience * patience_factor());
  }

  bool running() { return child_.running(); }

 private:
  std::string on_display(const std::string& command) const { return "DISPLAY=" + display_ + " " + command; }

  std::string display_;
  std::string dir_;
  ChildProcess child_;
  std::string window_;
};
