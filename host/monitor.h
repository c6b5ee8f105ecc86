#pragma once
// What the monitor shows: a copy of the adapter's visible state, drawn into 32-bit pixels
// (0xAARRGGBB) as a VGA would, and placed into a window or a canvas. For the
// back ends only.
#include <cstdint>
#include <vector>

#include "platform/console.h"

// The visible part of the machine, copied by the program's thread for the window's thread.
struct ScreenState {
  int mode = 3;
  bool graphics = false;                  // a graphics frame, not text
  int width = 0, height = 0;              // of the graphics frame
  std::vector<std::uint8_t> pixels;       // width x height palette indices
  std::uint8_t dac[256][3] = {};
  std::uint8_t cells[console_rows][console_columns][2] = {};
  int cursor_column = 0, cursor_row = 0;
  bool cursor_shown = true;

  bool operator==(const ScreenState&) const = default;
};

void capture_screen(ScreenState& state);  // from the machine; reuses the pixel buffer

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};
struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Placement&) const = default;
};

constexpr int cell_width = 9;   // text mode: eight font columns and a ninth
constexpr int cell_height = 16;

Size frame_size(const ScreenState& state);   // text 720 x 400, mode 12h 640 x 480, else the mode's size
Size display_size(Size frame);               // the frame at the monitor's aspect ratio, in square pixels
// Where the frame goes in an output of the given size: a whole multiple of its display size,
// centred, or the largest rectangle of its aspect ratio when even one does not fit.
Placement place_frame(Size display, Size output);
// The largest rectangle of the frame's aspect ratio that the output holds, centred: a screen saver fills its screen.
Placement fill_frame(Size display, Size output);
// The window size for a new mode: the same, or larger where the mode needs more and there is room.
Size grown_window(Size window, Size needed, Size room);

// The two blink phases of the VGA: the cursor every 16 frames, blinking text every 32.
struct Blink {
  bool cursor_on = true;
  bool text_on = true;
  bool operator==(const Blink&) const = default;
};
Blink blink_at(double seconds);

// The DAC's 6-bit entries as 0xAARRGGBB, each widened by repeating its top bits.
void dac_colours(const ScreenState& state, std::uint32_t colours[256]);

// Draws the frame_size(state) pixels; `pitch` counts pixels per row.
void draw_screen(const ScreenState& state, Blink blink, std::uint32_t* pixels, int pitch);
// One cell of a text screen at its place in the frame, as draw_screen draws it.
void draw_text_cell(const ScreenState& state, Blink blink, int column, int row, std::uint32_t* pixels, int pitch);
