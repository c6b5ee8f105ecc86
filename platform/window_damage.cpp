// Finding the changed parts of a screen, and drawing only those.
#include "platform/window_damage.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int band_rows = 16;

// The pixel counts must agree before the two copies can be compared byte by byte. The palette
// counts too, as a new colour alters the picture without altering a pixel's value.
bool same_look(const ScreenState& a, const ScreenState& b) {
  return a.graphics && b.graphics && a.mode == b.mode && a.width == b.width && a.height == b.height &&
         a.pixels.size() == b.pixels.size() && std::memcmp(a.dac, b.dac, sizeof a.dac) == 0;
}

}  // namespace

std::vector<FrameRect> screen_damage(const ScreenState& before, const ScreenState& after) {
  if (!same_look(before, after)) {
    if (before == after) return {};
    Size size = frame_size(after);
    return {{0, 0, size.width, size.height}};
  }
  std::vector<FrameRect> damage;
  int width = after.width;
  for (int top = 0; top < after.height; top += band_rows) {
    // An empty range to begin with: if no row of the band differs, left stays above right and no
    // rectangle is added.
    int left = width, right = 0;
    int bottom = std::min(after.height, top + band_rows);
    for (int y = top; y < bottom; ++y) {
      const std::uint8_t* a = before.pixels.data() + static_cast<std::size_t>(y) * width;
      const std::uint8_t* b = after.pixels.data() + static_cast<std::size_t>(y) * width;
      // Skipping equal rows is also what lets the two scans below stop, since a differing byte
      // must exist.
      if (std::memcmp(a, b, width) == 0) continue;
      int first = 0, last = width - 1;
      while (a[first] == b[first]) ++first;
      while (a[last] == b[last]) --last;
      left = std::min(left, first);
      right = std::max(right, last + 1);
    }
    // The columns span all differing rows of the band: changes at 10 to 14 in one row and 12 to 19
    // in another give x 10, width 10.
    if (left < right) damage.push_back({left, top, right - left, bottom - top});
  }
  return damage;
}

void draw_graphics_rect(const ScreenState& state, FrameRect rect, std::uint32_t* pixels, int pitch) {
  std::uint32_t palette[256];
  for (int i = 0; i < 256; ++i) {
    // Repeating the top bits at the bottom stretches six bits over the full range: 0 stays 0, 32
    // becomes 130 and 63 becomes 255.
    auto eight_bits = [](std::uint8_t v) { return static_cast<std::uint32_t>((v << 2) | (v >> 4)); };
    palette[i] = 0xFF000000u | eight_bits(state.dac[i][0]) << 16 | eight_bits(state.dac[i][1]) << 8 |
                 eight_bits(state.dac[i][2]);
  }
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const std::uint8_t* source = state.pixels.data() + static_cast<std::size_t>(y) * state.width;
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = rect.x; x < rect.x + rect.width; ++x) row[x] = palette[source[x]];
  }
}
