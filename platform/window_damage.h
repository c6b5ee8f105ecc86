#pragma once
// What changed between two copies of the screen, so that a window redraws only that. No SDL
// here. Not for use above platform/.
#include <cstdint>
#include <vector>

#include "platform/window_screen.h"

struct FrameRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const FrameRect&) const = default;
};

// In frame pixels: for each band of rows, the columns in which pixels differ; the whole frame
// when the mode, the size or the palette differ, or a text screen changed at all. Empty when
// the two show the same.
std::vector<FrameRect> screen_damage(const ScreenState& before, const ScreenState& after);

// One rectangle of a graphics frame, drawn as draw_screen draws it; `pitch` counts pixels per row
// of the whole frame.
void draw_graphics_rect(const ScreenState& state, FrameRect rect, std::uint32_t* pixels, int pitch);
