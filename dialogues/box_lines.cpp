// Code page 437 double frames with the badge in the top border.
#include "dialogues/box_lines.h"

#include "platform/console.h"

namespace {

constexpr int inner_width = 52;

// A blank, a border, 52 fill characters, a border and a blank make the 56 columns.
std::string framed(char left, char fill, char right) {
  return std::string(" ") + left + std::string(inner_width, fill) + right + ' ';
}

}  // namespace

std::string box_top() {
  // The badge takes three columns, so 24 + 3 + 25 fill the same 52 columns as the plain lines; a
  // change to inner_width must be matched here by hand.
  return std::string(" \xC9") + std::string(24, '\xCD') + "\xB5\x9D\xC6" + std::string(25, '\xCD') + "\xBB ";
}
std::string box_side() { return framed('\xBA', ' ', '\xBA'); }
std::string box_bottom() { return framed('\xC8', '\xCD', '\xBC'); }
std::string box_separator() { return framed('\xC7', '\xC4', '\xB6'); }

void write_at(int column, int row, const char* text) {
  console_goto(column, row);
  console_write(text);
}

void write_at(int column, int row, const std::string& text) { write_at(column, row, text.c_str()); }
