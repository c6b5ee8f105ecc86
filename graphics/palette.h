#pragma once
// The colour table of the next picture: one ramp per colour scheme, on its background.
#include <cstdint>

enum ColourScheme : std::int16_t { Blue = 1, Grey = 2, RedYellow = 3, LyapunovMap = 4 };

// Background palette indices of an attractor picture.
enum BackgroundColour : std::int16_t { Black = 0, LightGrey = 76 };

void load_palette(std::int16_t colour_scheme, std::int16_t background);

// The whole colour table that a picture of this scheme is shown with, 6-bit components: the
// adapter's power-on palette under the scheme's entries. Touches no hardware.
void picture_palette(std::int16_t colour_scheme, std::int16_t background, std::uint8_t dac[256][3]);
