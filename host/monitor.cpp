// Drawing the adapter's picture as a VGA shows it, and fitting it into the window.
#include "host/monitor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dac_widening.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace {

constexpr std::uint32_t text_colours[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

// The VGA's 720 x 400 text timing: 28.322 MHz over 900 x 449 dots.
constexpr double vga_frames_per_second = 28.322e6 / (900.0 * 449.0);
constexpr int cursor_first_line = 13;  // the BIOS underline, lines 13 and 14 of 16
constexpr int cursor_last_line = 14;

// The state's `pixels` must hold width x height entries, as capture_screen leaves them. A `pitch`
// above the width leaves the rest of a row untouched.
void draw_graphics(const ScreenState& state, std::uint32_t* pixels, int pitch) {
  std::uint32_t palette[256];
  dac_colours(state, palette);
  const std::uint8_t* source = state.pixels.data();
  for (int y = 0; y < state.height; ++y, source += state.width) {
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < state.width; ++x) row[x] = palette[source[x]];
  }
}

// One scan line of one text cell, nine dots wide; the line-drawing characters C0h to DFh
// repeat their eighth dot in the ninth, so that boxes join up.
void draw_cell_line(std::uint8_t ch, std::uint8_t attribute, int line, Blink blink, bool cursor,
                    std::uint32_t* out) {
  std::uint32_t fg = text_colours[attribute & 0x0F];
  // Bit 7 is the blink flag, not background brightness, so backgrounds are the first eight
  // colours: 9Eh is yellow on blue, blinking.
  std::uint32_t bg = text_colours[(attribute >> 4) & 0x07];
  unsigned bits = bios_font_8x16()[ch * cell_height + line];
  if ((attribute & 0x80) && !blink.text_on) bits = 0;
  // Makes room for the ninth dot in bit 0. A full line FFh becomes 1FEh, and in a line-drawing
  // character the copied eighth dot, now bit 1, makes it 1FFh.
  bits <<= 1;
  if (ch >= 0xC0 && ch <= 0xDF) bits |= (bits >> 1) & 1;
  // Set after the blink test, so the cursor shows even in a blinking cell whose text is dark.
  if (cursor && blink.cursor_on && line >= cursor_first_line && line <= cursor_last_line) bits = 0x1FF;
  for (int x = 0; x < cell_width; ++x) out[x] = (bits & (0x100u >> x)) ? fg : bg;
}

bool cursor_at(const ScreenState& state, int column, int row) {
  return state.cursor_shown && state.cursor_column == column && state.cursor_row == row;
}

void draw_text(const ScreenState& state, Blink blink, std::uint32_t* pixels, int pitch) {
  for (int row = 0; row < console_rows; ++row)
    for (int line = 0; line < cell_height; ++line) {
      std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(row * cell_height + line) * pitch;
      for (int column = 0; column < console_columns; ++column, out += cell_width)
        draw_cell_line(state.cells[row][column][0], state.cells[row][column][1], line, blink,
                       cursor_at(state, column, row), out);
    }
}

// Mode 12h: BIOS teletype text, 8 x 16 glyphs in the cells' foreground colours on black.
void draw_teletype(const ScreenState& state, std::uint32_t* pixels, int pitch) {
  Size size = frame_size(state);
  for (int y = 0; y < size.height; ++y)
    std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * pitch, size.width, text_colours[0]);
  const std::uint8_t* font = bios_font_8x16();
  for (int row = 0; row < console_rows; ++row)
    for (int line = 0; line < cell_height; ++line) {
      std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(row * cell_height + line) * pitch;
      for (int column = 0; column < console_columns; ++column, out += 8) {
        unsigned bits = font[state.cells[row][column][0] * cell_height + line];
        std::uint32_t fg = text_colours[state.cells[row][column][1] & 0x0F];
        for (int x = 0; x < 8; ++x)
          if (bits & (0x80u >> x)) out[x] = fg;
      }
    }
}

}  // namespace

void dac_colours(const ScreenState& state, std::uint32_t colours[256]) {
  auto eight_bits = [](std::uint8_t v) { return std::uint32_t{widened_component(v)}; };
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t* rgb = state.dac[i];
    colours[i] = 0xFF000000u | eight_bits(rgb[0]) << 16 | eight_bits(rgb[1]) << 8 | eight_bits(rgb[2]);
  }
}

void capture_screen(ScreenState& state) {
  state.mode = machine.mode;
  state.graphics = graphics_mode();
  state.width = state.graphics ? machine.width : 0;
  state.height = state.graphics ? machine.height : 0;
  std::size_t size = static_cast<std::size_t>(state.width) * state.height;
  state.pixels.resize(size);
  // Rows past the end of video memory are black.
  std::size_t present = std::min<std::size_t>(size, machine.memory_size);
  // An empty vector may have a null data pointer, which memcpy must not be given even for 0 bytes.
  if (present) std::memcpy(state.pixels.data(), machine.memory.data(), present);
  // resize clears only the entries it adds; without this, pixels of an earlier capture would show
  // past the end of video memory.
  std::fill(state.pixels.begin() + present, state.pixels.end(), 0);
  std::memcpy(state.dac, machine.dac, sizeof state.dac);
  std::memcpy(state.cells, machine.cells, sizeof state.cells);
  state.cursor_column = machine.cursor_column;
  state.cursor_row = machine.cursor_row;
  state.cursor_shown = machine.cursor_shape != CursorShape::Hidden;
}

// Tests the cases in the same order as draw_screen, which writes this many pixels; the two must
// change together, or drawing overruns the buffer.
Size frame_size(const ScreenState& state) {
  if (state.graphics) return {state.width, state.height};
  if (state.mode == 0x12) return {640, 480};
  return {console_columns * cell_width, console_rows * cell_height};
}

// The 200- and 400-line modes fill a 4:3 monitor with tall pixels; the others have square pixels.
Size display_size(Size frame) {
  // 320 x 200 becomes 320 x 240, and 720 x 400 text becomes 720 x 540; 640 x 480 stays.
  if (frame.height == 200 || frame.height == 400) return {frame.width, frame.width * 3 / 4};
  return frame;
}

Placement fill_frame(Size display, Size output) {
  if (display.width <= 0 || display.height <= 0 || output.width <= 0 || output.height <= 0) return {};
  // As wide or as tall as the output, whichever binds.
  long width = output.width, height = width * display.height / display.width;
  // A 320 x 240 picture in 1920 x 1080 first comes out 1440 high, too tall, so the height binds:
  // 1440 x 1080, with x at 240.
  if (height > output.height) {
    height = output.height;
    width = height * display.width / display.height;
  }
  int w = static_cast<int>(width), h = static_cast<int>(height);
  return {(output.width - w) / 2, (output.height - h) / 2, w, h};
}

Placement place_frame(Size display, Size output) {
  if (display.width <= 0 || display.height <= 0 || output.width <= 0 || output.height <= 0) return {};
  // Whole division gives the largest multiple that fits both ways: 320 x 240 in 1920 x 1080 gives
  // min(6, 4) = 4, so 1280 x 960 at 320, 60.
  int factor = std::min(output.width / display.width, output.height / display.height);
  if (factor == 0) return fill_frame(display, output);  // too small for even one
  int w = display.width * factor, h = display.height * factor;
  return {(output.width - w) / 2, (output.height - h) / 2, w, h};
}

Size grown_window(Size window, Size needed, Size room) {
  // A side never shrinks, even when it exceeds the room: 800 with 1440 needed grows to 1200 if
  // that is the room, but stays 800 if the room is 700.
  auto grow = [](int have, int need, int space) { return have >= need ? have : std::max(have, std::min(need, space)); };
  return {grow(window.width, needed.width, room.width), grow(window.height, needed.height, room.height)};
}

Blink blink_at(double seconds) {
  // About 70 frames a second. At 0.2 seconds that is frame 14: 14 / 8 is 1, odd, so the cursor is
  // off; 14 / 16 is 0, so text is on.
  long frames = static_cast<long>(std::floor(seconds * vga_frames_per_second));
  return {frames / 8 % 2 == 0, frames / 16 % 2 == 0};
}

void draw_screen(const ScreenState& state, Blink blink, std::uint32_t* pixels, int pitch) {
  if (state.graphics)
    draw_graphics(state, pixels, pitch);
  else if (state.mode == 0x12)
    draw_teletype(state, pixels, pitch);
  else
    draw_text(state, blink, pixels, pitch);
}

// Needs a text screen and a cell inside it. After a cursor move both the old and the new cell need
// this call, since the cursor is drawn from `state`.
void draw_text_cell(const ScreenState& state, Blink blink, int column, int row, std::uint32_t* pixels, int pitch) {
  std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(row * cell_height) * pitch + column * cell_width;
  for (int line = 0; line < cell_height; ++line, out += pitch)
    draw_cell_line(state.cells[row][column][0], state.cells[row][column][1], line, blink,
                   cursor_at(state, column, row), out);
}
