#pragma once
// Screen dumps of the headless back end. Only for the headless back end.
#include <string>

// Writes the screen as it stands to DIR/STEM.txt and .attr (text) or DIR/STEM.png (graphics);
// false, with a message on stderr, when a file cannot be written.
bool dump_screen(const std::string& dir, const std::string& stem);
