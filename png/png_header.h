#pragma once
// What a PNG of the project holds besides its pixels, and the layout of its rows in memory.
#include <cstddef>
#include <cstdint>
#include <string>

enum class PngKind { Indexed8, Rgb8, Rgb16 };

struct PngHeader {
  int width = 0, height = 0;  // 1 to 2^31 - 1 each
  PngKind kind = PngKind::Indexed8;
  std::uint8_t palette[256][3] = {};  // 8-bit components; Indexed8 only
  std::string software;    // a tEXt "Software" unless empty
  std::string parameters;  // one line of options: an iTXt "velmorix" and, when ASCII, a tEXt beside it
  int dpi = 0;             // a pHYs chunk of this many pixels an inch unless 0
};

// Bytes of one row as the caller holds it: width bytes (Indexed8), 3 x width (Rgb8) or 3 x width
// 16-bit values in the host's order (Rgb16).
std::size_t png_row_bytes(const PngHeader& header);
