#pragma once
// Text in the 8 x 16 font of the program, drawn into an RGB picture.
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  std::uint8_t r, g, b;
};

struct Canvas {  // 3 bytes a pixel, row by row
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

constexpr int glyph_width = 8, glyph_height = 16;

// Clipped to the canvas; `back` fills each character's cell unless `opaque` is false.
void draw_text(Canvas& canvas, int x, int y, const std::string& text, Rgb fore, Rgb back, bool opaque = true);
void fill_rect(Canvas& canvas, int x, int y, int w, int h, Rgb colour);
// Darkens a rectangle to a quarter, so that text over a picture can be read.
void shade_rect(Canvas& canvas, int x, int y, int w, int h);
