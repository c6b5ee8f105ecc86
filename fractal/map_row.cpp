/*
 * Turns one screen row into colour indices: each column becomes an a, the row a b, and the
 * exponent of that pair a colour. The work runs in batches and reads only the frame it is given,
 * so workers can compute different rows at once.
 */
#include "fractal/map_row.h"

#include <algorithm>
#include <cmath>

#include "fractal/image_parameters.h"
#include "fractal/lyapunov.h"
#include "graphics/video_state.h"

namespace {
// The first 100 steps let the orbit settle; the mean covers the other 100.
constexpr std::uint16_t map_skip = 100;
constexpr std::uint16_t map_total = 200;
constexpr int pixels_between_stop_checks = 32;  // computed together, several vectors at once
}  // namespace

MapFrame current_map_frame() {
  return {image.formula, image.c, image.d, image.x0, image.y0, video.width, video.height};
}

// The upper edge is never reached: at width 320 the last column gives -3 + 319 * 6 / 320 =
// 2.98125.
double map_a(const MapFrame& frame, int col) {
  const double sx = (frame.amax - frame.amin) / frame.width;
  return frame.amin + col * sx;
}

double map_b(const MapFrame& frame, int row) {
  const double sy = (frame.bmax - frame.bmin) / frame.height;
  return frame.bmin + row * sy;
}

std::uint8_t exponent_colour(double exponent) {
  // Tested first, since a NaN passes both clamps and has no defined conversion to int.
  if (std::isnan(exponent)) return 0;
  if (exponent < -1.9) exponent = -1.9;
  if (exponent > 1.9) exponent = 1.9;
  // The clamp keeps indices within 6 to 249: -1.9 gives 6.4, cut to 6, and 0 gives 128. Index 0
  // thus marks NaN alone.
  const int index = static_cast<int>((exponent + 2.0) * 64.0);
  return static_cast<std::uint8_t>(index < 0 ? 0 : index > 255 ? 255 : index);
}

bool compute_map_row(const MapFrame& frame, int row, std::uint8_t* out, const std::atomic<bool>& stop) {
  double a[pixels_between_stop_checks], b[pixels_between_stop_checks], exponents[pixels_between_stop_checks];
  std::fill_n(b, pixels_between_stop_checks, map_b(frame, row));
  for (int first = 0; first < frame.width; first += pixels_between_stop_checks) {
    // Relaxed order is enough, as no other data is read on the strength of this flag.
    if (stop.load(std::memory_order_relaxed)) return false;
    const int count = std::min(pixels_between_stop_checks, frame.width - first);
    for (int i = 0; i < count; ++i) a[i] = map_a(frame, first + i);
    lyapunov_estimate_all(frame.formula, a, b, count, frame.c, frame.d, frame.x0, frame.y0, map_skip, map_total,
                          exponents);
    for (int i = 0; i < count; ++i) out[first + i] = exponent_colour(exponents[i]);
  }
  return true;
}
