/*
 * Paints rectangles and bitmap glyphs into the canvas's packed RGB bytes. The rectangles are
 * clipped before their loops start. Text instead leans on the test put makes for each pixel, so a
 * glyph may hang over an edge.
 */
#include "explore/text.h"

#include <algorithm>

extern const std::uint8_t font_8x16_table[256 * 16];  // the font's glyphs, generated at build time

namespace {

// The far edges are taken before x and y move, so a cut on the left narrows the width: x = -3, w =
// 10 becomes x = 0, w = 7. False when nothing is left to draw.
bool clip(const Canvas& c, int& x, int& y, int& w, int& h) {
  const int x1 = std::min(c.width, x + w), y1 = std::min(c.height, y + h);
  x = std::max(0, x), y = std::max(0, y);
  w = x1 - x, h = y1 - y;
  return w > 0 && h > 0;
}

void put(Canvas& c, int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
  std::uint8_t* p = c.rgb.data() + (static_cast<std::size_t>(y) * c.width + x) * 3;
  p[0] = colour.r, p[1] = colour.g, p[2] = colour.b;
}

}  // namespace

void fill_rect(Canvas& c, int x, int y, int w, int h, Rgb colour) {
  if (!clip(c, x, y, w, h)) return;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) put(c, i, j, colour);
}

void shade_rect(Canvas& c, int x, int y, int w, int h) {
  if (!clip(c, x, y, w, h)) return;
  for (int j = y; j < y + h; ++j) {
    // Written without put's test, so the clip above is what keeps p inside the picture.
    std::uint8_t* p = c.rgb.data() + (static_cast<std::size_t>(j) * c.width + x) * 3;
    for (int i = 0; i < 3 * w; ++i) p[i] = static_cast<std::uint8_t>(p[i] / 4);
  }
}

void draw_text(Canvas& c, int x, int y, const std::string& text, Rgb fore, Rgb back, bool opaque) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    // Unsigned, so that characters above 127 index the table's upper half and not memory before
    // it.
    const unsigned char ch = static_cast<unsigned char>(text[k]);
    const int left = x + static_cast<int>(k) * glyph_width;
    if (left >= c.width) break;
    for (int line = 0; line < glyph_height; ++line) {
      // One byte a glyph row, its top bit the leftmost pixel.
      const unsigned bits = font_8x16_table[ch * glyph_height + line];
      for (int i = 0; i < glyph_width; ++i) {
        const bool on = bits & (0x80u >> i);
        if (on || opaque) put(c, left + i, y + line, on ? fore : back);
      }
    }
  }
}
