#include "fractal/map_row.h"

#include <cmath>

#include "fractal/image_parameters.h"
#include "fractal/lyapunov.h"
#include "graphics/video_state.h"

namespace {
constexpr std::uint16_t map_skip = 100;
constexpr std::uint16_t map_total = 200;
constexpr int pixels_between_stop_checks = 8;
}  // namespace

MapFrame current_map_frame() {
  return {image.formula, image.c, image.d, image.x0, image.y0, video.width, video.height};
}

double map_a(const MapFrame& frame, int col) {
  const double sx = 6.0 / frame.width;
  return -3.0 + col * sx;
}

double map_b(const MapFrame& frame, int row) {
  const double sy = 6.0 / frame.height;
  return -3.0 + row * sy;
}

std::uint8_t exponent_colour(double exponent) {
  if (std::isnan(exponent)) return 0;
  if (exponent < -1.9) exponent = -1.9;
  if (exponent > 1.9) exponent = 1.9;
  const int index = static_cast<int>((exponent + 2.0) * 64.0);
  return static_cast<std::uint8_t>(index < 0 ? 0 : index > 255 ? 255 : index);
}

bool compute_map_row(const MapFrame& frame, int row, std::uint8_t* out, const std::atomic<bool>& stop) {
  const double b = map_b(frame, row);
  for (int col = 0; col < frame.width; ++col) {
    if (col % pixels_between_stop_checks == 0 && stop.load(std::memory_order_relaxed)) return false;
    const double exponent =
        lyapunov_estimate(frame.formula, map_a(frame, col), b, frame.c, frame.d, frame.x0, frame.y0, map_skip, map_total);
    out[col] = exponent_colour(exponent);
  }
  return true;
}
