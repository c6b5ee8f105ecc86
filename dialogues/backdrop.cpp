// Shading from light at both sides to dark in the middle, in code page 437 blocks.
#include "dialogues/backdrop.h"

#include <string>

#include "platform/console.h"

namespace {

constexpr char light = '\xB0';
constexpr char medium = '\xB1';
constexpr char dark = '\xB2';

// Columns 2 to 79 of every row.
std::string screen_strip() {
  return std::string(15, light) + std::string(16, medium) + std::string(16, dark) + std::string(16, medium) +
         std::string(15, light);
}

// Columns 15 to 70, the row below the box: the same shades as the backdrop there.
std::string shadow_strip() {
  return std::string(2, light) + std::string(16, medium) + std::string(16, dark) + std::string(16, medium) +
         std::string(6, light);
}

}  // namespace

void draw_backdrop(int top, int bottom, int colour, int shadow_colour) {
  console_text_colour(colour);
  console_background(0);
  console_cursor_shape(CursorShape::Hidden);
  console_clear();
  const std::string strip = screen_strip();
  for (int row = 1; row <= console_rows; ++row) {
    console_goto(2, row);
    console_write(strip.c_str());
  }
  console_text_colour(shadow_colour);
  const char side[] = {light, light, '\0'};
  for (int row = top + 1; row <= bottom; ++row) {
    console_goto(69, row);
    console_write(side);
  }
  console_goto(15, bottom + 1);
  console_write(shadow_strip().c_str());
}

void beep_twice() { stdout_write("\a\a"); }
