#pragma once
// The 80 x 25 colour text console, as the BIOS and the console library give it.
#include <cstdint>

constexpr int console_columns = 80;
constexpr int console_rows = 25;

enum class CursorShape { Normal, Hidden };

void console_text_colour(int colour);          // text colour 0 to 15, plus 128 to blink
void console_background(int colour);           // background colour 0 to 7
void console_cursor_shape(CursorShape shape);  // normal underline, or hidden
void console_goto(int column, int row);        // move the cursor (1-based)
int console_column();                          // cursor column, 1-based
int console_row();                             // cursor row, 1-based
void console_clear();                          // blank the screen in the current colours, cursor home
void console_write(const char* text);          // write at the cursor in the current colours
void console_printf(const char* format, ...)   // formatted write at the cursor
    __attribute__((format(printf, 1, 2)));

void stdout_write(const char* text);           // standard output, as a teletype: CR, LF, BS act, BEL beeps
void stdout_printf(const char* format, ...)    // formatted standard output
    __attribute__((format(printf, 1, 2)));

// Video BIOS function 06h: scroll a rectangle up (0 lines clears it), 0-based rows and columns.
// In text mode the blank lines get the attribute; in mode 13h the colour.
void bios_scroll_up(int lines, int attribute, int top, int left, int bottom, int right);

std::uint8_t console_char(int column, int row);       // character byte of a cell (1-based)
std::uint8_t console_attribute(int column, int row);  // attribute byte of a cell (1-based)
