#pragma once
// The DAC's 6-bit colour components as 8 bits, as every picture the program writes or shows
// has them: the top bits repeated below, so that 0 stays black and 63 becomes 255, and the
// top six bits read back as the DAC's own. Inline, for the build's generators too.
#include <cstdint>

constexpr std::uint8_t widened_component(std::uint8_t six_bits) {
  return static_cast<std::uint8_t>((six_bits << 2) | (six_bits >> 4));
}
