// The attractor ramps and the Lyapunov map scale: the entries of each scheme as a list, which
// the DAC or a caller's table is given.
#include "graphics/palette.h"

#include "platform/default_palette.h"
#include "platform/video.h"

namespace {

struct Entry {
  std::uint8_t index, red, green, blue;
};

// The entries of a scheme in the order the adapter is given them.
struct Entries {
  Entry list[256];
  int count = 0;
  void operator()(int index, int red, int green, int blue) {
    list[count++] = {static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                     static_cast<std::uint8_t>(blue)};
  }
};

void blue_ramp(Entries& entry, int a) {
  for (int i = 1; i <= 32; ++i) entry(i, 0, 0, i + 31 - a);
  for (int i = 33; i <= 75; ++i) entry(i, 0, i - 32, 63 - a);
}

// Each grey level in three small steps: red first, then green, then blue.
void grey_ramp(Entries& entry, int a) {
  for (int k = 1; k <= 25; ++k) {
    entry(3 * k - 2, k + 31 - 6 * a, k + 30 - 6 * a, k + 30 - 6 * a);
    entry(3 * k - 1, k + 31 - 6 * a, k + 31 - 6 * a, k + 30 - 6 * a);
    entry(3 * k, k + 31 - 6 * a, k + 31 - 6 * a, k + 31 - 6 * a);
  }
}

void red_yellow_ramp(Entries& entry, int a) {
  for (int i = 1; i <= 32; ++i) entry(i, i + 31, 0, 10 + a);
  for (int i = 33; i <= 75; ++i) entry(i, 63, i - 32, 10 + a);
}

// Black, red, yellow, green, black over all 256 entries.
void lyapunov_scale(Entries& entry) {
  for (int i = 0; i <= 63; ++i) {
    entry(i, i, 0, 0);
    entry(64 + i, 63, i, 0);
    entry(128 + i, 63 - i, 63, 0);
    entry(192 + i, 0, 63 - i, 0);
  }
}

void scheme_entries(std::int16_t colour_scheme, std::int16_t background, Entries& entry) {
  int a = background == LightGrey ? 5 : 0;
  switch (colour_scheme) {
    case Blue: blue_ramp(entry, a); break;
    case Grey: grey_ramp(entry, a); break;
    case RedYellow: red_yellow_ramp(entry, a); break;
    case LyapunovMap: lyapunov_scale(entry); return;
    default: break;
  }
  entry(LightGrey, 50, 50, 55);
}

}  // namespace

void load_palette(std::int16_t colour_scheme, std::int16_t background) {
  Entries entries;
  scheme_entries(colour_scheme, background, entries);
  for (int i = 0; i < entries.count; ++i) {
    const Entry& e = entries.list[i];
    dac_write(e.index, e.red, e.green, e.blue);
  }
}

void picture_palette(std::int16_t colour_scheme, std::int16_t background, std::uint8_t dac[256][3]) {
  default_palette(dac);
  Entries entries;
  scheme_entries(colour_scheme, background, entries);
  for (int i = 0; i < entries.count; ++i) {
    const Entry& e = entries.list[i];
    dac[e.index][0] = e.red;
    dac[e.index][1] = e.green;
    dac[e.index][2] = e.blue;
  }
}
