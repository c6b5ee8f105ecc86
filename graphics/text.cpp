// Text, lines and the grid, all pixel by pixel through put_pixel.
#include "graphics/text.h"

#include <cstring>

#include "graphics/video_state.h"

namespace {

// Turns strings, straight lines and the labelled grid into single put_pixel calls, which leaves
// bank switching to that function. draw_grid is built from the other three and takes its geometry
// from video, so the mode must be set first; draw_text also needs video.rom_font to point at the
// font. draw_text clips to the screen, while the line functions expect coordinates that already
// lie on it.
constexpr std::uint8_t column_mask[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

constexpr std::uint8_t grid_centre = 215;
constexpr std::uint8_t grid_line = 230;
constexpr std::uint8_t label_foreground = 128;

}  // namespace

void draw_text(const char* text, std::int16_t x, std::int16_t y, std::uint8_t foreground, std::uint8_t background) {
  const int n = static_cast<int>(std::strlen(text));
  for (int r = 0; r < 16; ++r) {
    const int py = y + r;
    if (py < 0 || py >= video.height) continue;
    for (int i = 0; i < n; ++i) {
      // The code as 0 to 255: the code page's upper half has patterns of its own.
      const std::uint8_t pattern = video.rom_font[static_cast<unsigned char>(text[i]) * 16 + r];
      // The top bit is the leftmost pixel: pattern 0x81 gives foreground at k = 0 and 7 and
      // background at the six between, so the cell covers what was there.
      for (int k = 0; k < 8; ++k) {
        const int px = x + 8 * i + k;
        if (px < 0 || px >= video.width) continue;
        put_pixel(static_cast<std::int16_t>(px), static_cast<std::int16_t>(py),
                  pattern & column_mask[k] ? foreground : background);
      }
    }
  }
}

void draw_hline(std::int16_t first_x, std::int16_t last_x, std::int16_t y, std::uint8_t colour) {
  for (int x = first_x; x <= last_x; ++x) put_pixel(static_cast<std::int16_t>(x), y, colour);
}

void draw_vline(std::int16_t first_y, std::int16_t last_y, std::int16_t x, std::uint8_t colour) {
  for (int y = first_y; y <= last_y; ++y) put_pixel(x, static_cast<std::int16_t>(y), colour);
}

void draw_grid() {
  const int width = video.width, height = video.height;
  // The divisions round down: 640 x 480 gives steps of 53 and 40 about the centre (319, 239), so
  // the outermost lines fall at x = 54 and 584, y = 39 and 439.
  const int sx = width / 12, sy = height / 12;
  const int cx = (width >> 1) - 1, cy = (height >> 1) - 1;
  auto hline = [&](int y, std::uint8_t colour) {
    draw_hline(0, static_cast<std::int16_t>(width - 1), static_cast<std::int16_t>(y), colour);
  };
  auto vline = [&](int x, std::uint8_t colour) {
    draw_vline(0, static_cast<std::int16_t>(height - 1), static_cast<std::int16_t>(x), colour);
  };
  hline(cy, grid_centre);
  vline(cx, grid_centre);
  for (int i = 1; i <= 5; ++i) {
    hline(cy + i * sy, grid_line);
    hline(cy - i * sy, grid_line);
    vline(cx + i * sx, grid_line);
    vline(cx - i * sx, grid_line);
  }
  struct Label {
    const char* text;
    int x, y;
  };
  const int bottom = height - 16;
  // Four steps make 2 units, and b grows downwards. Subtracting 8 centres the 16 rows on a line,
  // and 4 centres one character; "-2" takes 12 so that its digit is centred, not the pair.
  const Label labels[] = {
      {"-2", 0, cy - 4 * sy - 8},          // b = -2
      {" 2", 0, cy + 4 * sy - 8},          // b = 2
      {"-2", cx - 4 * sx - 12, bottom},    // a = -2
      {"2", cx + 4 * sx - 4, bottom},      // a = 2
      {" 0", 0, height / 2 - 8},           // b = 0
      {"0", width / 2 - 4, bottom},        // a = 0
      {"a", cx + 2 * sx - 4, bottom},      // the horizontal axis, at a = 1
      {" b", 0, cy + 2 * sy - 8},          // the vertical axis, at b = 1
  };
  for (const Label& label : labels)
    draw_text(label.text, static_cast<std::int16_t>(label.x), static_cast<std::int16_t>(label.y), label_foreground, 0);
}
