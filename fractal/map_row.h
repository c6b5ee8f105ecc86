#pragma once
// One row of a Lyapunov exponent map, computed off the screen: the colour of each (a, b) pixel.
#include <atomic>
#include <cstdint>

// What every pixel of one map shares: the formula, the constants the map does not vary, the
// start point and the screen size. A copy, so that worker threads never touch the records.
struct MapFrame {
  std::int16_t formula;
  double c, d, x0, y0;
  int width, height;
  double amin = -3, amax = 3, bmin = -3, bmax = 3;  // the region: the screen's is [-3, 3] both ways
};

MapFrame current_map_frame();  // from the picture record and the video mode

// Pixel (col, row) stands for a = amin + col * (amax - amin) / width, and b likewise.
double map_a(const MapFrame& frame, int col);
double map_b(const MapFrame& frame, int row);

// Clamped to [-1.9, 1.9], then 64 indices per unit from -2: red through yellow to green.
// A value that is not a number has no place on the scale and gets index 0, black.
std::uint8_t exponent_colour(double exponent);

// The colours of row `row` into `out`, `width` bytes. Returns false, with the row unfinished,
// as soon as it sees `stop` set.
bool compute_map_row(const MapFrame& frame, int row, std::uint8_t* out, const std::atomic<bool>& stop);
