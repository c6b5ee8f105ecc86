#pragma once
// The graphics-mode menu at the start of every interactive cycle.
#include <cstdint>

// 1 when the user pressed Esc; otherwise 0 with video.mode set to the chosen mode.
std::int16_t select_graphics_mode();
