#pragma once
// The run flags: truth values set once or by the dialogues, read across the program.
#include <cstdint>

extern std::int16_t automatic_mode;     // set by the command line
extern std::int16_t restart_requested;  // Esc in the dialogue: start the cycle again
extern std::int16_t vesa_present;       // the result of detect_vesa
