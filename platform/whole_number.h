#pragma once
// Whole numbers as the command line, a poster's line and the saver's settings write them.
#include <cstdint>
#include <string>

// Digits alone in `base` (no sign, no space before them), the whole text, from low to high. In
// 64 bits wherever long has only 32 (wasm32), so that --clock reaches 2100 everywhere.
bool read_whole_number(const std::string& text, int base, std::int64_t low, std::int64_t high, std::int64_t& value);

// The value of --speed: auto, max, or steps a second from 100 to 1000000000.
bool read_speed(const std::string& text, long& speed);
