#pragma once
// The VGA's power-on 256-colour palette, as 6-bit DAC values. A table alone: it touches no hardware.
#include <cstdint>

void default_palette(std::uint8_t dac[256][3]);
