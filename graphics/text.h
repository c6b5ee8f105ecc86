#pragma once
// Text in the adapter's 8 x 16 font, lines, the a/b grid and the corner prompts on a graphics screen.
#include <cstdint>

// Opaque text with its top-left pixel at (x, y); cells past the right or bottom edge are clipped.
void draw_text(const char* text, std::int16_t x, std::int16_t y, std::uint8_t foreground, std::uint8_t background);
void draw_hline(std::int16_t first_x, std::int16_t last_x, std::int16_t y, std::uint8_t colour);
void draw_vline(std::int16_t first_y, std::int16_t last_y, std::int16_t x, std::uint8_t colour);
void draw_grid();  // the a and b lines and labels over a Lyapunov map

// The corner under a prompt: 16 rows of the 144 pixels the prompt covers.
constexpr int corner_width = 144;
constexpr int corner_height = 16;
extern std::int16_t corner_buffer[corner_height][corner_width];
extern std::int16_t corner_saved;  // 1 while the buffer holds the picture under a shown prompt

// 1: save the corner, show " Tab for GIF save "; 2: save it unless corner_saved, show " Tab for grid     ";
// 3: put the saved corner back; any other kind: nothing.
void corner_label(std::int16_t kind);
