// The text console: a raw 80 x 25 buffer of character and attribute bytes.
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/machine.h"
#include "platform/sound.h"
#include "platform/video.h"

namespace {

// Rows and columns are 0-based and both ends belong to the rectangle; nothing is clamped here, so
// callers pass edges inside the buffer. Rows are copied from the top down because each source row
// lies below its target and must be read before it is overwritten.
void scroll_text(int lines, std::uint8_t attribute, int top, int left, int bottom, int right) {
  int height = bottom - top + 1;
  if (lines <= 0 || lines > height) lines = height;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      int from = row + lines;
      if (from <= bottom) {
        machine.cells[row][column][0] = machine.cells[from][column][0];
        machine.cells[row][column][1] = machine.cells[from][column][1];
      } else {
        machine.cells[row][column][0] = ' ';
        machine.cells[row][column][1] = attribute;
      }
    }
  }
}

// Mode 13h has 40 x 25 character cells of 8 x 8 pixels.
void scroll_mode_13h(int lines, std::uint8_t colour, int top, int left, int bottom, int right) {
  // Callers clamp to 80 columns, but this mode has 40, so the right part is cut off; a rectangle
  // that starts at column 40 or beyond has nothing left.
  if (right > 39) right = 39;
  if (left > right) return;
  std::uint8_t* screen = machine.memory.data();
  int height = bottom - top + 1;
  if (lines <= 0 || lines > height) lines = height;
  // Works on pixel rows, 8 to a character row. Scrolling rows 0 to 24 by one copies pixel row 8 to
  // row 0 and so on, then fills pixel rows 192 to 199 with the colour.
  for (int y = top * 8; y < (bottom + 1) * 8; ++y) {
    int from = y + lines * 8;
    std::uint8_t* row = screen + y * 320 + left * 8;
    int count = (right - left + 1) * 8;
    if (from < (bottom + 1) * 8)
      std::memmove(row, screen + from * 320 + left * 8, count);
    else
      std::memset(row, colour, count);
  }
}

// Moves down without touching the column. On the last row the cursor stays there and the whole
// screen moves up one row instead, the new row blank in `attribute`.
void line_feed(std::uint8_t attribute) {
  if (++machine.cursor_row >= console_rows) {
    machine.cursor_row = console_rows - 1;
    scroll_text(1, attribute, 0, 0, console_rows - 1, console_columns - 1);
  }
}

// Writes one character; the console keeps the current colours, a teletype the cell's own.
void put_char(std::uint8_t c, bool teletype) {
  switch (c) {
    case '\r': machine.cursor_column = 0; return;
    case '\n':
      // A console line feed keeps its column, so console text needs both CR and LF to start a new
      // line.
      if (teletype) machine.cursor_column = 0;
      line_feed(teletype ? 0x07 : machine.attribute);
      return;
    case '\b':
      if (machine.cursor_column > 0) --machine.cursor_column;
      return;
    case '\a': speaker_beep(); return;
    default: break;
  }
  machine.cells[machine.cursor_row][machine.cursor_column][0] = c;
  if (!teletype) machine.cells[machine.cursor_row][machine.cursor_column][1] = machine.attribute;
  // The wrap comes as soon as the last column is filled, not with the next character, so writing
  // the bottom right cell scrolls the screen at once. It also keeps the cursor inside the buffer
  // for the next write.
  if (++machine.cursor_column >= console_columns) {
    machine.cursor_column = 0;
    line_feed(teletype ? 0x07 : machine.attribute);
  }
}

void write_all(const char* text, bool teletype) {
  for (const char* p = text; *p; ++p) {
    // A teletype tab writes at least one space: from column 8 it runs to 16, and from column 77 it
    // stops after the wrap to column 0. The console stores the tab byte as a character.
    if (teletype && *p == '\t') {
      do put_char(' ', true);
      while (machine.cursor_column % 8 != 0);
    } else {
      put_char(static_cast<std::uint8_t>(*p), teletype);
    }
  }
}

void vwrite(const char* format, va_list args, bool teletype) {
  // Longer formatted text is cut to 1023 characters.
  char buffer[1024];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  write_all(buffer, teletype);
}

int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

void console_text_colour(int colour) {
  // Keeps the background bits and replaces the text colour and blink bit: attribute 0x1F with
  // colour 142 (0x8E) becomes 0x9E. A colour without the 128 therefore ends blinking.
  machine.attribute = static_cast<std::uint8_t>((machine.attribute & 0x70) | (colour & 0x8F));
}

void console_background(int colour) {
  // Keeps the blink bit and text colour: attribute 0x07 with background 1 becomes 0x17.
  machine.attribute = static_cast<std::uint8_t>((machine.attribute & 0x8F) | ((colour & 0x07) << 4));
}

void console_cursor_shape(CursorShape shape) { machine.cursor_shape = shape; }

void console_goto(int column, int row) {
  // Positions off the screen move to the nearest edge, so column 100 becomes index 79 and column 0
  // becomes index 0.
  machine.cursor_column = clamp(column, 1, console_columns) - 1;
  machine.cursor_row = clamp(row, 1, console_rows) - 1;
}

int console_column() { return machine.cursor_column + 1; }
int console_row() { return machine.cursor_row + 1; }

void console_clear() {
  scroll_text(0, machine.attribute, 0, 0, console_rows - 1, console_columns - 1);
  machine.cursor_column = 0;
  machine.cursor_row = 0;
}

void console_write(const char* text) { write_all(text, false); }

void console_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vwrite(format, args, false);
  va_end(args);
}

void stdout_write(const char* text) { write_all(text, true); }

void stdout_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vwrite(format, args, true);
  va_end(args);
}

void bios_scroll_up(int lines, int attribute, int top, int left, int bottom, int right) {
  top = clamp(top, 0, console_rows - 1);
  bottom = clamp(bottom, 0, console_rows - 1);
  left = clamp(left, 0, console_columns - 1);
  right = clamp(right, 0, console_columns - 1);
  // Clamping moves each edge by itself; a rectangle whose edges are still in the wrong order is
  // ignored.
  if (top > bottom || left > right) return;
  // Graphics modes other than 13h are left unchanged.
  if (machine.mode == 0x13)
    scroll_mode_13h(lines, static_cast<std::uint8_t>(attribute), top, left, bottom, right);
  else if (!graphics_mode())
    scroll_text(lines, static_cast<std::uint8_t>(attribute), top, left, bottom, right);
}

// Not clamped, unlike console_goto: the caller keeps columns within 1 to 80 and rows within 1 to
// 25.
std::uint8_t console_char(int column, int row) { return machine.cells[row - 1][column - 1][0]; }
std::uint8_t console_attribute(int column, int row) { return machine.cells[row - 1][column - 1][1]; }
