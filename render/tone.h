#pragma once
// From visit counts to a poster's colours: the screen's one shade a visit, or a log-density
// tone from the background along a ramp.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The period look: the palette index after `count` visits on `background`.
class PeriodShades {
 public:
  explicit PeriodShades(std::int16_t background);
  std::uint8_t operator()(std::uint32_t count) const { return shade_[count < ramp_end ? count : ramp_end]; }

 private:
  static constexpr std::uint32_t ramp_end = 256;  // past it nothing changes
  std::uint8_t shade_[ramp_end + 1];
};

// A ramp of the user's own: two colours or more, 8 bits each, from the faintest to the densest.
using Gradient = std::vector<std::array<std::uint8_t, 3>>;
// "#RRGGBB,#RRGGBB,..." into `gradient`; false unless it holds two colours or more.
bool parse_gradient(const std::string& text, Gradient& gradient);
std::string gradient_text(const Gradient& gradient);  // as parse_gradient reads it, lower case

// The smooth look's controls, after flam3's.
struct ToneControls {
  double brightness = 2.0;  // scales the log density: higher lights more of the figure
  double gamma = 2.2;       // lifts the faint parts: higher shows more of the sparse areas
  double vibrancy = 1.0;    // 1 keeps the ramp's colours at every density, 0 washes faint ones pale
};

// The colours the smooth look runs through: the background, then the ramp from its faintest
// shade to its densest, each component from 0 to 1.
struct ToneRamp {
  std::array<double, 3> background;
  std::vector<std::array<double, 3>> shades;
};
ToneRamp scheme_ramp(std::int16_t colour_scheme, std::int16_t background);  // the program's palette
ToneRamp gradient_ramp(const Gradient& gradient, std::int16_t background);
// The ramp's colour at `position`, 0 (its faintest shade) to 1 (its densest), between its entries.
std::array<double, 3> ramp_shade(const ToneRamp& ramp, double position);

// The smooth look: each sample's density against the mean of all samples (never the
// brightest, so that the whole and its shares or tiles agree) on a log curve, from the
// background (no visit) along the ramp.
class SmoothTone {
 public:
  SmoothTone(const ToneRamp& ramp, const ToneControls& controls, double mean_count);
  // One output row: `samples` x `samples` counts a pixel from `rows` (samples rows of
  // width * samples counts), averaged, into 3 x width values.
  void row(const std::uint32_t* rows, int width, int samples, std::uint16_t* out) const;
  // The colour of one sample, 0 to 65535 a component.
  std::array<std::uint16_t, 3> colour(std::uint32_t count) const;

 private:
  std::array<std::uint16_t, 3> compute(std::uint32_t count) const;
  ToneRamp ramp_;
  ToneControls controls_;
  double scale_;
  std::vector<std::array<std::uint16_t, 3>> table_;  // the colours of the commonest counts
};
