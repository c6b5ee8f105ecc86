#pragma once
// A Windows icon file of square RGBA images: the small ones as 32-bit bitmaps, which every
// Windows reads, the 256-pixel one as a PNG, as Windows Vista and later expect.
#include <cstdint>
#include <string>
#include <vector>

struct IconImage {
  int size = 0;                     // width and height
  std::vector<std::uint8_t> rgba;   // size x size pixels, top row first
};

// The whole file; empty when zlib fails.
std::string ico_file(const std::vector<IconImage>& images);
