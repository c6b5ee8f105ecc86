// Screen dumps: text as UTF-8 and hex attributes, graphics as an indexed PNG.
#include "headless/dump.h"

#if defined(VELMORIX_ZLIB_PNG)
#include "headless/zlib_png.h"
#elif !defined(VELMORIX_NO_PNG)
#include <png.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "host/cp437.h"
#include "platform/dac_widening.h"
#include "platform/machine.h"

namespace {

FILE* open_for_dump(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::fprintf(stderr, "velmorix: cannot write the dump %s\n", path.c_str());
  return file;
}

// Closes a dump file; false, with a message, when any of its writes failed.
bool close_dump(FILE* file, const std::string& path) {
  bool ok = !std::ferror(file);
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::fprintf(stderr, "velmorix: cannot write the dump %s\n", path.c_str());
  return ok;
}

bool dump_text(const std::string& base) {
  FILE* text = open_for_dump(base + ".txt");
  FILE* attributes = open_for_dump(base + ".attr");
  for (int row = 0; row < console_rows; ++row) {
    for (int column = 0; column < console_columns; ++column) {
      if (text) std::fputs(utf8(cp437_to_unicode(machine.cells[row][column][0])).c_str(), text);
      if (attributes)
        std::fprintf(attributes, column ? " %02X" : "%02X", machine.cells[row][column][1]);
    }
    if (text) std::fputc('\n', text);
    if (attributes) std::fputc('\n', attributes);
  }
  bool ok = text && attributes;
  if (text) ok = close_dump(text, base + ".txt") && ok;
  if (attributes) ok = close_dump(attributes, base + ".attr") && ok;
  return ok;
}

#if defined(VELMORIX_ZLIB_PNG)
bool dump_png(const std::string& base) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(machine.width) * machine.height, 0);
  std::size_t visible = std::min<std::size_t>(indices.size(), machine.memory_size);  // rows past memory are black
  std::copy(machine.memory.begin(), machine.memory.begin() + static_cast<std::ptrdiff_t>(visible), indices.begin());
  std::uint8_t palette[256][3];
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) palette[i][c] = widened_component(machine.dac[i][c]);
  std::string png = indexed_png(machine.width, machine.height, indices, palette);
  FILE* file = open_for_dump(base + ".png");
  if (!file) return false;
  bool written = !png.empty() && std::fwrite(png.data(), 1, png.size(), file) == png.size();
  bool closed = close_dump(file, base + ".png");
  if (!written && closed) std::fprintf(stderr, "velmorix: cannot write the dump %s.png\n", base.c_str());
  return written && closed;
}
#elif defined(VELMORIX_NO_PNG)
bool dump_png(const std::string& base) {
  std::fprintf(stderr, "velmorix: this build has no libpng and cannot write the dump %s.png\n", base.c_str());
  return false;
}
#else
png_byte scale(std::uint8_t six_bits) { return widened_component(six_bits); }

bool dump_png(const std::string& base) {
  FILE* file = open_for_dump(base + ".png");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    std::fprintf(stderr, "velmorix: cannot write the dump %s.png\n", base.c_str());
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, machine.width, machine.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  for (int i = 0; i < 256; ++i)
    palette[i] = {scale(machine.dac[i][0]), scale(machine.dac[i][1]), scale(machine.dac[i][2])};
  png_set_PLTE(png, info, palette, 256);
  png_write_info(png, info);
  // The visible screen starts at video memory 0; rows past the end of memory are black.
  std::vector<png_byte> row(machine.width);
  for (int y = 0; y < machine.height; ++y) {
    for (int x = 0; x < machine.width; ++x) {
      std::size_t offset = std::size_t(y) * machine.width + x;
      row[x] = offset < machine.memory_size ? machine.memory[offset] : 0;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return close_dump(file, base + ".png");
}
#endif

}  // namespace

bool dump_screen(const std::string& dir, const std::string& stem) {
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  std::string base = (std::filesystem::path(dir) / stem).string();
  return graphics_mode() ? dump_png(base) : dump_text(base);
}
