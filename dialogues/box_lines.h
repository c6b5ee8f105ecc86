#pragma once
// The lines of the 56-column dialogue box, drawn at column 13 with a blank at each end.
#include <string>

std::string box_top();        // " ╔═══...╡¥╞═══...╗ "
std::string box_side();       // " ║    ...    ║ "
std::string box_bottom();     // " ╚═══...═══╝ "
std::string box_separator();  // " ╟───...───╢ "

void write_at(int column, int row, const char* text);  // in the current colours
void write_at(int column, int row, const std::string& text);
