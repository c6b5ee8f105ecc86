// The attractor ramps and the Lyapunov map scale, written to the DAC.
#include "graphics/palette.h"

#include "platform/default_palette.h"
#include "platform/video.h"

namespace {

// Where the ramps go: the DAC, or a table of the caller's.
std::uint8_t (*table)[3] = nullptr;

void entry(int index, int red, int green, int blue) {
  if (table) {
    table[index][0] = static_cast<std::uint8_t>(red);
    table[index][1] = static_cast<std::uint8_t>(green);
    table[index][2] = static_cast<std::uint8_t>(blue);
    return;
  }
  dac_write(static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
            static_cast<std::uint8_t>(blue));
}

void blue_ramp(int a) {
  for (int i = 1; i <= 32; ++i) entry(i, 0, 0, i + 31 - a);
  for (int i = 33; i <= 75; ++i) entry(i, 0, i - 32, 63 - a);
}

// Each grey level in three small steps: red first, then green, then blue.
void grey_ramp(int a) {
  for (int k = 1; k <= 25; ++k) {
    entry(3 * k - 2, k + 31 - 6 * a, k + 30 - 6 * a, k + 30 - 6 * a);
    entry(3 * k - 1, k + 31 - 6 * a, k + 31 - 6 * a, k + 30 - 6 * a);
    entry(3 * k, k + 31 - 6 * a, k + 31 - 6 * a, k + 31 - 6 * a);
  }
}

void red_yellow_ramp(int a) {
  for (int i = 1; i <= 32; ++i) entry(i, i + 31, 0, 10 + a);
  for (int i = 33; i <= 75; ++i) entry(i, 63, i - 32, 10 + a);
}

// Black, red, yellow, green, black over all 256 entries.
void lyapunov_scale() {
  for (int i = 0; i <= 63; ++i) {
    entry(i, i, 0, 0);
    entry(64 + i, 63, i, 0);
    entry(128 + i, 63 - i, 63, 0);
    entry(192 + i, 0, 63 - i, 0);
  }
}

void load_ramps(std::int16_t colour_scheme, std::int16_t background) {
  int a = background == LightGrey ? 5 : 0;
  switch (colour_scheme) {
    case Blue: blue_ramp(a); break;
    case Grey: grey_ramp(a); break;
    case RedYellow: red_yellow_ramp(a); break;
    case LyapunovMap: lyapunov_scale(); return;
    default: break;
  }
  entry(LightGrey, 50, 50, 55);
}

}  // namespace

void load_palette(std::int16_t colour_scheme, std::int16_t background) { load_ramps(colour_scheme, background); }

void picture_palette(std::int16_t colour_scheme, std::int16_t background, std::uint8_t dac[256][3]) {
  default_palette(dac);
  table = dac;
  load_ramps(colour_scheme, background);
  table = nullptr;
}
