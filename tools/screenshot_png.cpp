// A headless dump as the monitor shows it, for the README: a text screen (STEM.txt and
// STEM.attr) drawn with the adapter's font, or a graphics screen (STEM.png), at 4:3.
// Usage: screenshot_png DIR/STEM OUT.png
#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/cp437.h"
#include "host/monitor.h"

namespace {

// The next character of a UTF-8 text.
char32_t next_character(const std::string& text, std::size_t& at) {
  unsigned char first = text[at++];
  int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
  char32_t c = more ? first & (0x3F >> more) : first;
  for (; more > 0 && at < text.size(); --more) c = (c << 6) | (text[at++] & 0x3F);
  return c;
}

bool read_text_screen(const std::string& stem, ScreenState& screen) {
  std::ifstream text(stem + ".txt", std::ios::binary), attributes(stem + ".attr");
  if (!text || !attributes) return false;
  std::string line;
  for (int row = 0; row < console_rows && std::getline(text, line); ++row) {
    std::size_t at = 0;
    for (int column = 0; column < console_columns && at < line.size(); ++column) {
      int code = unicode_to_cp437(next_character(line, at));
      screen.cells[row][column][0] = static_cast<std::uint8_t>(code < 0 ? '?' : code);
    }
  }
  for (int row = 0; row < console_rows; ++row)
    for (int column = 0; column < console_columns; ++column) {
      unsigned attribute = 0;
      attributes >> std::hex >> attribute;
      screen.cells[row][column][1] = static_cast<std::uint8_t>(attribute);
    }
  screen.cursor_shown = false;
  return true;
}

// An indexed graphics dump, drawn through its own palette.
bool read_graphics_screen(const std::string& stem, std::vector<std::uint32_t>& pixels, Size& size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, (stem + ".png").c_str())) return false;
  image.format = PNG_FORMAT_BGRA;
  size = {static_cast<int>(image.width), static_cast<int>(image.height)};
  pixels.resize(std::size_t(size.width) * size.height);
  bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  png_image_free(&image);
  return ok;
}

// The frame stretched to the monitor's aspect ratio, nearest pixel, as RGB; the 320-pixel
// modes twice as large, so that every picture is at least 640 wide.
bool write_displayed(const std::string& path, const std::vector<std::uint32_t>& frame, Size size) {
  Size shown = display_size(size);
  int factor = shown.width < 640 ? 640 / shown.width : 1;
  shown = {shown.width * factor, shown.height * factor};
  std::vector<unsigned char> rgb(std::size_t(shown.width) * shown.height * 3);
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) {
      std::uint32_t p = frame[std::size_t(y * size.height / shown.height) * size.width + x * size.width / shown.width];
      unsigned char* out = &rgb[(std::size_t(y) * shown.width + x) * 3];
      out[0] = (p >> 16) & 0xFF;
      out[1] = (p >> 8) & 0xFF;
      out[2] = p & 0xFF;
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = shown.width;
  image.height = shown.height;
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: screenshot_png DIR/STEM OUT.png\n");
    return 2;
  }
  std::string stem = argv[1];
  std::vector<std::uint32_t> frame;
  Size size;
  ScreenState screen;
  if (read_text_screen(stem, screen)) {
    size = frame_size(screen);
    frame.resize(std::size_t(size.width) * size.height);
    draw_screen(screen, Blink{}, frame.data(), size.width);
  } else if (!read_graphics_screen(stem, frame, size)) {
    std::fprintf(stderr, "screenshot_png: no dump %s.txt or %s.png\n", argv[1], argv[1]);
    return 1;
  }
  if (!write_displayed(argv[2], frame, size)) {
    std::fprintf(stderr, "screenshot_png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
