/*
 * Turns visit counts into colours by following next_shade upward from the background. PeriodShades
 * tabulates that walk, so a count costs one lookup; SmoothTone keeps it as 16-bit RGB and stops at
 * the shade that repeats itself. Its colour method interpolates between the stored shades by the
 * logarithm of the count over the mean, and row averages the colours of a pixel's samples.
 */
#include "render/tone.h"

#include <algorithm>
#include <cmath>

#include "fractal/attractor.h"
#include "graphics/palette.h"

namespace {
constexpr double saturating_density = 256.0;  // times the mean: the ramp's end
constexpr double top = 65535.0;
}  // namespace

PeriodShades::PeriodShades(std::int16_t background) {
  std::uint8_t v = static_cast<std::uint8_t>(background);
  for (std::uint32_t k = 0; k <= ramp_end; ++k) {
    shade_[k] = v;
    v = next_shade(background, v);
  }
}

SmoothTone::SmoothTone(std::int16_t colour_scheme, std::int16_t background, double mean_count)
    : scale_(1.0 / std::max(mean_count, 1e-300)) {
  std::uint8_t dac[256][3];
  picture_palette(colour_scheme, background, dac);
  std::uint8_t v = static_cast<std::uint8_t>(background);
  for (int k = 0; k < 256; ++k) {
    for (int c = 0; c < 3; ++c) ramp_.push_back(static_cast<std::uint16_t>(std::lround(dac[v][c] * top / 63.0)));
    const std::uint8_t next = next_shade(background, v);
    if (next == v) break;
    v = next;
  }
}

void SmoothTone::colour(std::uint32_t count, std::uint32_t rgb[3]) const {
  const int entries = static_cast<int>(ramp_.size() / 3);
  if (count == 0 || entries == 1) {
    for (int c = 0; c < 3; ++c) rgb[c] = ramp_[c];
    return;
  }
  // One visit is the ramp's first shade, as on the screen; the mean's 256-fold its last.
  const double t = std::min(1.0, std::log1p(count * scale_) / std::log1p(saturating_density));
  // Entry 0 is left to points with no visit. With 12 entries, a mean of 10 and a count of 30, t is
  // ln 4 / ln 257, about 0.25, and position about 3.5: halfway between entries 3 and 4.
  const double position = 1.0 + t * (entries - 2);
  const int low = std::min(static_cast<int>(position), entries - 1);
  // At t = 1 low is already the last entry, so high must stay there too.
  const int high = std::min(low + 1, entries - 1);
  const double f = position - low;
  for (int c = 0; c < 3; ++c)
    rgb[c] = static_cast<std::uint32_t>(std::lround(ramp_[3 * low + c] * (1.0 - f) + ramp_[3 * high + c] * f));
}

void SmoothTone::row(const std::uint32_t* rows, int width, int samples, std::uint16_t* out) const {
  const std::size_t stride = static_cast<std::size_t>(width) * samples;
  // Needs samples of at least 1, since n divides below; up to 256 the 32-bit sums cannot overflow.
  const std::uint32_t n = static_cast<std::uint32_t>(samples * samples);
  for (int col = 0; col < width; ++col) {
    std::uint32_t sum[3] = {0, 0, 0}, rgb[3];
    for (int j = 0; j < samples; ++j)
      for (int i = 0; i < samples; ++i) {
        colour(rows[j * stride + static_cast<std::size_t>(col) * samples + i], rgb);
        for (int c = 0; c < 3; ++c) sum[c] += rgb[c];
      }
    for (int c = 0; c < 3; ++c) out[3 * col + c] = static_cast<std::uint16_t>((sum[c] + n / 2) / n);
  }
}
