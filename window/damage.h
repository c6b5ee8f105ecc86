#pragma once
// What changed between two copies of the screen, so that a window redraws only that. No SDL
// here. Only for the window back end.
#include <cstdint>
#include <vector>

#include "platform/monitor.h"

struct FrameRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const FrameRect&) const = default;
};

// In frame pixels: the tiles in which pixels differ, joined along bands of rows; the whole frame
// when the mode, the size or the palette differ, or a text screen changed at all. Empty when
// the two show the same.
std::vector<FrameRect> screen_damage(const ScreenState& before, const ScreenState& after);

// Rectangles of a graphics frame, drawn as draw_screen draws them; `pitch` counts pixels per row
// of the whole frame.
void draw_graphics_rects(const ScreenState& state, const std::vector<FrameRect>& rects, std::uint32_t* pixels,
                         int pitch);
