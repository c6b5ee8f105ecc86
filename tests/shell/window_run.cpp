#include "tests/shell/window_run.h"

#include <fstream>
#include <sstream>

#include "tests/window/window_test_close.h"
#include "tests/support.h"

// A file that cannot be opened leaves the shot untouched, so a fresh one keeps width 0, which
// WindowRun::wait_for passes over.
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

bool close_window(const std::string& display, const std::string& window) {
  const char* own = std::getenv("DISPLAY");
  std::string own_display = own ? own : "";
  // ask_to_close is handed no display, so the environment names it during the call.
  setenv("DISPLAY", display.c_str(), 1);
  bool sent = ask_to_close(window);
  setenv("DISPLAY", own_display.c_str(), 1);
  return sent;
}

namespace {

bool answers(const std::string& display) {
  return std::system(("DISPLAY=" + display + " timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1").c_str()) == 0;
}

pid_t start_server(const std::string& display, const std::string& log) {
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

bool mentions(const std::string& path, const std::string& text) {
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  return content.str().find(text) != std::string::npos;
}

}  // namespace

// Servers in other sandboxes on this machine share the abstract socket names of the displays, so
// a number is taken only when nothing answers on it and our server could listen under its name.
// The numbers lie above those that people and the test script pick, from a start of the process's
// own, so that tests running side by side seldom try the same one.
PrivateDisplay::PrivateDisplay() {
  std::string log = temporary_directory("xvfb") + "/xvfb.log";
  for (int attempt = 0; attempt < 40 && name_.empty(); ++attempt) {
    char display_name[16];
    std::snprintf(display_name, sizeof display_name, ":%d", 200 + (getpid() * 7 + attempt) % 300);
    const std::string display = display_name;
    if (answers(display)) continue;
    pid_t pid = start_server(display, log);
    bool up = false;
    for (int tries = 0; tries < 100 && !up; ++tries) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = -1;
        break;
      }
      up = answers(display);
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (up && !mentions(log, "already running")) {
      pid_ = pid;
      name_ = display;
    } else if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
}

PrivateDisplay::~PrivateDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}
