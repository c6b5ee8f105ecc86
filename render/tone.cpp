/*
 * Turns visit counts into colours. PeriodShades steps one shade a visit; SmoothTone takes the
 * logarithm of a count relative to the mean and looks up a ramp, built from a scheme's palette or
 * the user's gradient. It tabulates the low counts when constructed, so that row mostly reads
 * finished colours. A pixel's samples are averaged after they are coloured, and components are
 * doubles from 0 to 1 until the final step to 16 bits.
 */
#include "render/tone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fractal/attractor.h"
#include "graphics/palette.h"

namespace {

constexpr double white_density = 256.0;  // times the mean: the ramp's end at brightness 1
constexpr std::uint32_t most_table_counts = 1 << 16;
constexpr double top = 65535.0;

std::array<double, 3> from_dac(const std::uint8_t dac[3]) { return {dac[0] / 63.0, dac[1] / 63.0, dac[2] / 63.0}; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Entry k is the shade after k visits, entry 0 the background; the loop includes ramp_end, so
// shade_ needs ramp_end + 1 entries.
PeriodShades::PeriodShades(std::int16_t background) {
  std::uint8_t v = static_cast<std::uint8_t>(background);
  for (std::uint32_t k = 0; k <= ramp_end; ++k) {
    shade_[k] = v;
    v = next_shade(background, v);
  }
}

bool parse_gradient(const std::string& text, Gradient& gradient) {
  constexpr std::size_t most_colours = 256;
  gradient.clear();
  std::size_t at = 0;
  for (;;) {
    // The length is tested first, so the seven characters read below exist. After a trailing comma
    // nothing is left and the text is refused; a failure leaves the colours read so far in
    // `gradient`.
    if (text.size() < at + 7 || text[at] != '#' || gradient.size() == most_colours) return false;
    std::array<std::uint8_t, 3> colour{};
    for (int c = 0; c < 3; ++c) {
      const int high = hex_digit(text[at + 1 + 2 * c]), low = hex_digit(text[at + 2 + 2 * c]);
      if (high < 0 || low < 0) return false;
      colour[c] = static_cast<std::uint8_t>(16 * high + low);
    }
    gradient.push_back(colour);
    at += 7;
    if (at == text.size()) return gradient.size() >= 2;
    if (text[at++] != ',') return false;
  }
}

std::string gradient_text(const Gradient& gradient) {
  std::string text;
  char colour[8];
  for (const auto& g : gradient) {
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", g[0], g[1], g[2]);
    if (!text.empty()) text += ',';
    text += colour;
  }
  return text;
}

ToneRamp scheme_ramp(std::int16_t colour_scheme, std::int16_t background) {
  std::uint8_t dac[256][3];
  picture_palette(colour_scheme, background, dac);
  ToneRamp ramp{from_dac(dac[static_cast<std::uint8_t>(background)]), {}};
  // The shades one visit after another steps through, as on the screen.
  std::uint8_t v = static_cast<std::uint8_t>(background);
  for (;;) {
    const std::uint8_t next = next_shade(background, v);
    if (next == v) break;
    ramp.shades.push_back(from_dac(dac[next]));
    v = next;
  }
  // ramp_shade takes size() - 1, which would wrap round on an empty ramp, so there has to be one
  // shade at least.
  if (ramp.shades.empty()) ramp.shades.push_back(ramp.background);
  return ramp;
}

ToneRamp gradient_ramp(const Gradient& gradient, std::int16_t background) {
  ToneRamp ramp = scheme_ramp(Blue, background);
  // Only the background is kept from the blue ramp; the user's colours become the shades.
  ramp.shades.clear();
  for (const auto& g : gradient) ramp.shades.push_back({g[0] / 255.0, g[1] / 255.0, g[2] / 255.0});
  return ramp;
}

std::array<double, 3> ramp_shade(const ToneRamp& ramp, double position) {
  const std::size_t last = ramp.shades.size() - 1;
  // With five shades, position 0.6 lands at 2.4: 0.6 of shade 2 and 0.4 of shade 3. At position 1
  // `low` and `high` are both the last shade, so nothing past the end is read.
  const double at = std::clamp(position, 0.0, 1.0) * static_cast<double>(last);
  const std::size_t low = std::min(static_cast<std::size_t>(at), last), high = std::min(low + 1, last);
  const double f = at - static_cast<double>(low);
  std::array<double, 3> colour;
  for (int c = 0; c < 3; ++c) colour[c] = ramp.shades[low][c] * (1 - f) + ramp.shades[high][c] * f;
  return colour;
}

// The floor under the mean keeps the scale finite when nothing was counted.
SmoothTone::SmoothTone(const ToneRamp& ramp, const ToneControls& controls, double mean_count)
    : ramp_(ramp), controls_(controls), scale_(1.0 / std::max(mean_count, 1e-300)) {
  // Past the density that fills the ramp every count has its end's colour.
  const double full = std::expm1(std::log1p(white_density) / controls_.brightness) / scale_;
  // `full` is the count at which alpha reaches 1, about 2560 for a mean of 10 at brightness 1. The
  // 2 added puts the last entry at or past it. The comparison is made in doubles, before a huge
  // value could overflow the cast.
  const std::uint32_t counts = full + 2 < most_table_counts ? static_cast<std::uint32_t>(full + 2) : most_table_counts;
  table_.resize(counts);
  for (std::uint32_t n = 0; n < counts; ++n) table_[n] = compute(n);
}

std::array<std::uint16_t, 3> SmoothTone::compute(std::uint32_t count) const {
  const auto& bg = ramp_.background;
  // At brightness 1 a count equal to the mean gives log 2 / log 257, about 0.125, and 256 times
  // the mean gives 1.
  const double alpha =
      std::min(1.0, controls_.brightness * std::log1p(count * scale_) / std::log1p(white_density));
  // A gamma above 1 lifts the faint parts: 0.25 becomes 0.5 at gamma 2.
  const double lifted = std::pow(alpha, 1.0 / controls_.gamma);
  // The ramp's colour at the lifted density, laid over the background as far as it reaches.
  const std::array<double, 3> shade = ramp_shade(ramp_, lifted);
  std::array<std::uint16_t, 3> out;
  for (int c = 0; c < 3; ++c) {
    // Vibrancy 1 dims the shade as a whole; 0 lifts each component apart, washing it pale.
    const double v = controls_.vibrancy * shade[c] * lifted +
                     (1 - controls_.vibrancy) * std::pow(shade[c] * alpha, 1.0 / controls_.gamma) + (1 - lifted) * bg[c];
    out[c] = static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0, 1.0) * top));
  }
  return out;
}

std::array<std::uint16_t, 3> SmoothTone::colour(std::uint32_t count) const {
  if (count < table_.size()) return table_[count];
  return table_.size() < most_table_counts ? table_.back() : compute(count);  // the table reaches the ramp's end
}

void SmoothTone::row(const std::uint32_t* rows, int width, int samples, std::uint16_t* out) const {
  // `rows` holds `samples` rows of this length one after another. At width 100 and 2 samples,
  // pixel 3 is made of entries 6, 7, 206 and 207.
  const std::size_t stride = static_cast<std::size_t>(width) * samples;
  const std::uint32_t n = static_cast<std::uint32_t>(samples * samples);
  for (int col = 0; col < width; ++col) {
    std::uint32_t sum[3] = {0, 0, 0};
    for (int j = 0; j < samples; ++j)
      for (int i = 0; i < samples; ++i) {
        const auto rgb = colour(rows[j * stride + static_cast<std::size_t>(col) * samples + i]);
        for (int c = 0; c < 3; ++c) sum[c] += rgb[c];
      }
    // Adding half of n rounds to the nearest value instead of down.
    for (int c = 0; c < 3; ++c) out[3 * col + c] = static_cast<std::uint16_t>((sum[c] + n / 2) / n);
  }
}
