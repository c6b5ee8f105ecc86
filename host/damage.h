#pragma once
// What changed between two copies of the screen, so that a window redraws only that. For
// the back ends only.
#include <cstdint>
#include <vector>

#include "host/monitor.h"

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// In frame pixels: the tiles in which pixels differ, joined along bands of rows; the whole frame
// when the mode, the size or the palette differ, or a text screen changed at all. Empty when
// the two show the same.
std::vector<ScreenRect> screen_damage(const ScreenState& before, const ScreenState& after);

// Rectangles of a graphics frame, drawn as draw_screen draws them; `pitch` counts pixels per row
// of the whole frame.
void draw_graphics_rects(const ScreenState& state, const std::vector<ScreenRect>& rects, std::uint32_t* pixels,
                         int pitch);

// In frame pixels, the text cells that the change from one blink phase to the other redraws:
// those with the blink attribute when blinking text changed, the cursor's cell when the cursor
// did. A graphics or teletype screen does not blink.
std::vector<ScreenRect> blink_damage(const ScreenState& state, Blink before, Blink after);

// The text cells that rectangles of whole cells cover, drawn as draw_screen draws them.
void draw_text_rects(const ScreenState& state, Blink blink, const std::vector<ScreenRect>& rects, std::uint32_t* pixels,
                     int pitch);
