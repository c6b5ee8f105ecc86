#pragma once
// The 76-column box of the help pages, light blue on blue, at columns 3 to 78, rows 2 to 24.

void draw_help_box();  // leaves the background colour blue

// Writes the lines of a paragraph from row `first_row` on: the first indented to column 9,
// the others at column 6, in the current colours.
void write_paragraph(int first_row, const char* const* lines, int count);
void write_lines(int column, int first_row, const char* const* lines, int count);

void write_text(int column, int row, const char* text);
