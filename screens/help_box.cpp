// The frame is drawn whole; the pages write inside it.
#include "screens/help_box.h"

#include <string>

#include "platform/console.h"

namespace {

constexpr int frame_colour = 9;
constexpr int box_background = 1;
// Must equal the 34 + 3 + 35 characters between the corners of the top line, or the right edge
// will not line up.
constexpr int inner_width = 72;

}  // namespace

void write_text(int column, int row, const char* text) {
  console_goto(column, row);
  console_write(text);
}

// Fills the inside with blanks, so it wipes earlier text and has to run before a page is written.
// The text colour stays that of the frame; pages set their own.
void draw_help_box() {
  console_text_colour(frame_colour);
  console_background(box_background);
  const std::string top =
      std::string(" \xC9") + std::string(34, '\xCD') + "\xB5\x9D\xC6" + std::string(35, '\xCD') + "\xBB ";
  const std::string side = std::string(" \xBA") + std::string(inner_width, ' ') + "\xBA ";
  const std::string bottom = std::string(" \xC8") + std::string(inner_width, '\xCD') + "\xBC ";
  write_text(3, 2, top.c_str());
  for (int row = 3; row <= 23; ++row) write_text(3, row, side.c_str());
  write_text(3, 24, bottom.c_str());
}

void write_lines(int column, int first_row, const char* const* lines, int count) {
  for (int i = 0; i < count; ++i) write_text(column, first_row + i, lines[i]);
}

// Needs a count of at least 1, because lines[0] is read unconditionally; with exactly 1,
// write_lines has nothing to do.
void write_paragraph(int first_row, const char* const* lines, int count) {
  write_text(9, first_row, lines[0]);
  write_lines(6, first_row + 1, lines + 1, count - 1);
}
