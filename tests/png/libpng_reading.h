#pragma once
// libpng's own reading of a PNG, to check the project's writer against: without
// transformations, so 16-bit samples come big-endian.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "png/png_header.h"

// What libpng reads: the header, the rows as stored, the text chunks.
struct RawPng {
  png_uint_32 width = 0, height = 0;
  int depth = 0, type = 0, colours = 0;
  std::vector<std::vector<std::uint8_t>> rows;
  std::map<std::string, std::string> text;
  std::vector<int> text_compression;
};

inline bool read_raw(const std::string& path, RawPng& raw) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_get_IHDR(png, info, &raw.width, &raw.height, &raw.depth, &raw.type, nullptr, nullptr, nullptr);
  png_colorp palette;
  if (png_get_PLTE(png, info, &palette, &raw.colours) == 0) raw.colours = 0;
  raw.rows.resize(raw.height);
  for (auto& row : raw.rows) {
    row.resize(png_get_rowbytes(png, info));
    png_read_row(png, row.data(), nullptr);
  }
  png_read_end(png, info);
  png_textp text;
  int count = png_get_text(png, info, &text, nullptr);
  for (int i = 0; i < count; ++i) {
    raw.text[text[i].key] = text[i].text;
    raw.text_compression.push_back(text[i].compression);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

// A row in the host's layout as libpng gives it back.
inline std::vector<std::uint8_t> big_endian(const PngHeader& h, std::vector<std::uint8_t> row) {
  if (h.kind != PngKind::Rgb16) return row;
  for (std::size_t i = 0; i < row.size(); i += 2) {
    std::uint16_t value;
    std::memcpy(&value, &row[i], 2);
    row[i] = static_cast<std::uint8_t>(value >> 8);
    row[i + 1] = static_cast<std::uint8_t>(value);
  }
  return row;
}
