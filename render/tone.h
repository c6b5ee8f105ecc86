#pragma once
// From visit counts to a poster's colours: the screen's one shade a visit, or a log-density
// mapping over the same ramp.
#include <cstdint>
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

// The smooth look: 16-bit RGB over the ramp of the colour scheme, by the log of the density
// against the mean, so that the whole and its shares or tiles agree.
class SmoothTone {
 public:
  SmoothTone(std::int16_t colour_scheme, std::int16_t background, double mean_count);
  // One output row: `samples` x `samples` counts a pixel from `rows` (samples rows of
  // width * samples counts), averaged, into 3 x width values.
  void row(const std::uint32_t* rows, int width, int samples, std::uint16_t* out) const;

 private:
  void colour(std::uint32_t count, std::uint32_t rgb[3]) const;
  std::vector<std::uint16_t> ramp_;  // 3 per entry, background first
  double scale_;
};
