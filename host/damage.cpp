// Finding the changed parts of a screen, and drawing only those.
#include "host/damage.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int band_rows = 8;
constexpr int tile_columns = 16;

// What the tile comparison relies on: equal sizes make an offset mean the same place in both
// screens, and an equal DAC makes equal indices the same colour. Two text screens never pass, so
// any change to one yields the whole frame.
bool same_look(const ScreenState& a, const ScreenState& b) {
  return a.graphics && b.graphics && a.mode == b.mode && a.width == b.width && a.height == b.height &&
         a.pixels.size() == b.pixels.size() && std::memcmp(a.dac, b.dac, sizeof a.dac) == 0;
}

}  // namespace

std::vector<ScreenRect> screen_damage(const ScreenState& before, const ScreenState& after) {
  if (!same_look(before, after)) {
    if (before == after) return {};
    Size size = frame_size(after);
    return {{0, 0, size.width, size.height}};
  }
  // Tiles, joined along each band: an orbit's new points lie scattered over the whole picture.
  std::vector<ScreenRect> damage;
  int width = after.width;
  // Rounded up, so a width that is no multiple of 16 gets a narrower last tile: 330 pixels make 21
  // tiles, the last 10 wide.
  std::vector<bool> changed((width + tile_columns - 1) / tile_columns);
  for (int top = 0; top < after.height; top += band_rows) {
    int bottom = std::min(after.height, top + band_rows);
    std::fill(changed.begin(), changed.end(), false);
    bool any = false;
    for (int y = top; y < bottom; ++y) {
      const std::uint8_t* a = before.pixels.data() + static_cast<std::size_t>(y) * width;
      const std::uint8_t* b = after.pixels.data() + static_cast<std::size_t>(y) * width;
      // One comparison settles an unchanged row without looking at its tiles.
      if (std::memcmp(a, b, width) == 0) continue;
      any = true;
      for (std::size_t tile = 0; tile < changed.size(); ++tile) {
        int x = static_cast<int>(tile) * tile_columns;
        // A tile already marked by an earlier row of the band is not compared again; the minimum
        // keeps the last tile from reading past the row.
        if (!changed[tile]) changed[tile] = std::memcmp(a + x, b + x, std::min(tile_columns, width - x)) != 0;
      }
    }
    if (!any) continue;
    for (std::size_t tile = 0; tile < changed.size();) {
      if (!changed[tile]) {
        ++tile;
        continue;
      }
      // Neighbouring changed tiles become one rectangle: tiles 3 to 5 give end = 6, so left is 48
      // and right is 96.
      std::size_t end = tile;
      while (end < changed.size() && changed[end]) ++end;
      int left = static_cast<int>(tile) * tile_columns, right = std::min(width, static_cast<int>(end) * tile_columns);
      damage.push_back({left, top, right - left, bottom - top});
      tile = end;
    }
  }
  return damage;
}

// The rectangles must lie inside the screen, as nothing is clipped here. Source rows are
// state.width apart, destination rows pitch apart.
void draw_graphics_rects(const ScreenState& state, const std::vector<ScreenRect>& rects, std::uint32_t* pixels,
                         int pitch) {
  std::uint32_t palette[256];
  dac_colours(state, palette);
  for (const ScreenRect& rect : rects)
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      const std::uint8_t* source = state.pixels.data() + static_cast<std::size_t>(y) * state.width;
      std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      for (int x = rect.x; x < rect.x + rect.width; ++x) row[x] = palette[source[x]];
    }
}

std::vector<ScreenRect> blink_damage(const ScreenState& state, Blink before, Blink after) {
  std::vector<ScreenRect> damage;
  if (state.graphics || state.mode == 0x12) return damage;
  // A run of blinking cells along a row is one rectangle.
  if (before.text_on != after.text_on)
    for (int row = 0; row < console_rows; ++row)
      for (int column = 0; column < console_columns;) {
        // end stays at column when the cell's attribute lacks bit 7, and then no rectangle is
        // added.
        int end = column;
        while (end < console_columns && (state.cells[row][end][1] & 0x80)) ++end;
        if (end > column)
          damage.push_back({column * cell_width, row * cell_height, (end - column) * cell_width, cell_height});
        // The cell at end is already known not to blink, or lies past the row. A run in columns 5
        // to 7 has end = 8, and the search resumes at 9.
        column = end + 1;
      }
  // A cursor position outside the text grid gives no rectangle, which keeps draw_text_rects on
  // cells that exist.
  bool cursor_on_screen = state.cursor_column >= 0 && state.cursor_column < console_columns &&
                          state.cursor_row >= 0 && state.cursor_row < console_rows;
  if (before.cursor_on != after.cursor_on && state.cursor_shown && cursor_on_screen)
    damage.push_back({state.cursor_column * cell_width, state.cursor_row * cell_height, cell_width, cell_height});
  return damage;
}

// Pixels are divided back into cells, rounding down, so the edges must fall on cell boundaries, as
// those from blink_damage do. A cell covered by two rectangles, such as a blinking one under the
// cursor, is drawn twice from the same state.
void draw_text_rects(const ScreenState& state, Blink blink, const std::vector<ScreenRect>& rects, std::uint32_t* pixels,
                     int pitch) {
  for (const ScreenRect& rect : rects)
    for (int row = rect.y / cell_height; row < (rect.y + rect.height) / cell_height; ++row)
      for (int column = rect.x / cell_width; column < (rect.x + rect.width) / cell_width; ++column)
        draw_text_cell(state, blink, column, row, pixels, pitch);
}
