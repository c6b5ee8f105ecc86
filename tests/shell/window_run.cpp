#include "tests/shell/window_run.h"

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

PrivateDisplay::PrivateDisplay() {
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
    std::string name(1, ':');
    name.append(number, std::strcspn(number, "\n"));
    name_ = std::move(name);
  }
  // A server that has only just written its number may not take clients yet.
  for (int tries = 0; !name_.empty() && tries < 100; ++tries) {
    if (std::system(("DISPLAY=" + name_ + " timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1").c_str()) == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

PrivateDisplay::~PrivateDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}
