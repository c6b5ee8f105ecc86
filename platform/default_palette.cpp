// The VGA's power-on 256-colour palette, built from its rule.
#include "platform/default_palette.h"

namespace {

constexpr std::uint8_t ega[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

constexpr std::uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// Five levels per ramp, lowest first: three intensities by three saturations.
constexpr std::uint8_t levels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};

// The 24 hues from blue through magenta, red, yellow, green and cyan, as level numbers.
constexpr std::uint8_t hues[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};

}  // namespace

void default_palette(std::uint8_t dac[256][3]) {
  auto set = [dac](int i, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    dac[i][0] = red;
    dac[i][1] = green;
    dac[i][2] = blue;
  };
  for (int i = 0; i < 16; ++i) set(i, ega[i][0], ega[i][1], ega[i][2]);
  for (int i = 0; i < 16; ++i) set(16 + i, greys[i], greys[i], greys[i]);
  for (int ramp = 0; ramp < 9; ++ramp)
    for (int hue = 0; hue < 24; ++hue) {
      const std::uint8_t* l = levels[ramp];
      set(32 + ramp * 24 + hue, l[hues[hue][0]], l[hues[hue][1]], l[hues[hue][2]]);
    }
  for (int i = 248; i < 256; ++i) set(i, 0, 0, 0);
}
