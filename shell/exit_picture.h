#pragma once
// The landscape of the exit screen and the points of light that drift over its sky.
#include <cstdint>

// 768 bytes of palette (red, green, blue, 0 to 63, for each index), then 128 rows of 320 pixels.
constexpr int exit_picture_palette_size = 768;
constexpr int exit_picture_width = 320;
constexpr int exit_picture_height = 128;
constexpr int exit_picture_size = exit_picture_palette_size + exit_picture_width * exit_picture_height;
extern const std::uint8_t exit_picture[exit_picture_size];

constexpr int exit_picture_top = 72;  // screen row of the picture's first row

// The light colours of the points, as indices of the picture's palette.
constexpr std::uint8_t drift_colours[7] = {7, 242, 203, 196, 227, 232, 235};

struct DriftPoint {
  std::int16_t x, y;            // column and screen row
  std::uint8_t colour;
  std::int16_t drawn_x, drawn_y;  // where it was last drawn
};
constexpr int drift_point_count = 35;
extern const DriftPoint drift_starts[drift_point_count];  // start positions, colours unset

// Points 33 and 34 show only over the sky gaps of their row.
inline bool in_sky_gap(std::int16_t x) { return (x >= 148 && x <= 170) || (x >= 301 && x <= 319); }

int exit_animation();  // the drifting points until a key; returns that key's code
