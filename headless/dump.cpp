// Screen dumps: text as UTF-8 and hex attributes, graphics as an indexed PNG.
#include "headless/dump.h"

#if !defined(VELMORIX_NO_PNG)
#include "png/png_writer.h"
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

// Returns null after printing the message, so a caller only has to test the pointer and need not
// report the failure again.
FILE* open_for_dump(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::fprintf(stderr, "velmorix: cannot write the dump %s\n", path.c_str());
  return file;
}

// Closes a dump file; false, with a message, when any of its writes failed.
bool close_dump(FILE* file, const std::string& path) {
  // The stream's error flag stays set after a failed write, so the writers above need no checks of
  // their own. It has to be read before fclose, which ends the stream's life.
  bool ok = !std::ferror(file);
  // fclose comes first in the expression so that it runs even after an error. It also flushes the
  // buffer, so a full disk may show only here.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::fprintf(stderr, "velmorix: cannot write the dump %s\n", path.c_str());
  return ok;
}

// The two files are independent: when one cannot be opened the other is still written in full, and
// the result is false.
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
  // close_dump stands left of && so that each open file is closed even when ok is already false.
  if (text) ok = close_dump(text, base + ".txt") && ok;
  if (attributes) ok = close_dump(attributes, base + ".attr") && ok;
  return ok;
}

#if defined(VELMORIX_NO_PNG)
bool dump_png(const std::string& base) {
  std::fprintf(stderr, "velmorix: this build has no PNG writer and cannot write the dump %s.png\n", base.c_str());
  return false;
}
#else
bool dump_png(const std::string& base) {
  PngHeader header;
  header.width = machine.width;
  header.height = machine.height;
  // The top two bits are repeated at the bottom: 32 becomes 128 | 2 = 130, and 0 stays 0.
  for (int i = 0; i < 256; ++i)  // the six-bit DAC as the monitor widens it, 63 becoming 255
    for (int c = 0; c < 3; ++c)
      header.palette[i][c] = static_cast<std::uint8_t>((machine.dac[i][c] << 2) | (machine.dac[i][c] >> 4));
  FILE* file = open_for_dump(base + ".png");
  if (!file) return false;
  PngWriter png;
  const auto sink = [file](const void* data, std::size_t size) { return std::fwrite(data, 1, size, file) == size; };
  // The first failure clears written, which stops the row loop and skips finish.
  bool written = png.start(header, 1, sink);
  // The visible screen starts at video memory 0; rows past the end of memory are black.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(machine.width));
  for (int y = 0; y < machine.height && written; ++y) {
    for (int x = 0; x < machine.width; ++x) {
      const std::size_t offset = static_cast<std::size_t>(y) * machine.width + x;
      row[x] = offset < machine.memory_size ? machine.memory[offset] : 0;
    }
    written = png.write_row(row.data());
  }
  written = written && png.finish();
  const bool closed = close_dump(file, base + ".png");
  // Printed only when the close succeeded, because close_dump has already reported its own
  // failure.
  if (!written && closed) std::fprintf(stderr, "velmorix: cannot write the dump %s.png\n", base.c_str());
  return written && closed;
}
#endif

}  // namespace

bool dump_screen(const std::string& dir, const std::string& stem) {
  std::error_code ignored;
  // The error is dropped because a directory that cannot be made shows up when the file in it
  // fails to open.
  std::filesystem::create_directories(dir, ignored);
  std::string base = (std::filesystem::path(dir) / stem).string();
  return graphics_mode() ? dump_png(base) : dump_text(base);
}
