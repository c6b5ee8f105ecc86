/*
 * Helpers for the window tests: they decode a screenshot, collect a command's output, ask a window
 * to close and put the program's command before its arguments.
 */
#include "tests/window/window_run.h"

#include <fstream>
#include <sstream>

#include "tests/window/window_test_close.h"
#include "tests/support.h"

bool read_rgb_png(const std::string& path, Screenshot& shot) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Chosen before the buffer is sized, as PNG_IMAGE_SIZE depends on it: a 10 x 10 picture takes
  // 300 bytes, whatever format its file holds.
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
  // Copied before DISPLAY changes, as setenv may invalidate the string that getenv returned.
  std::string own_display = own ? own : "";
  setenv("DISPLAY", display.c_str(), 1);
  bool sent = ask_to_close(window);
  setenv("DISPLAY", own_display.c_str(), 1);
  return sent;
}

std::vector<std::string> with_program(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = program_command();
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}
