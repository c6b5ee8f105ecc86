/*
 * Fits the frame into each monitor by fill_frame and centres a dialog over its owner, by plain
 * arithmetic on desktop rectangles.
 */
#include "host/screen_geometry.h"

#include <algorithm>

std::vector<Placement> monitor_placements(Size display, const std::vector<DesktopRect>& monitors, DesktopRect window) {
  std::vector<Placement> placements;
  for (const DesktopRect& m : monitors) {
    Placement p = fill_frame(display, {m.right - m.left, m.bottom - m.top});
    if (p.width <= 0 || p.height <= 0) continue;
    // From desktop to window coordinates: a monitor at -1920 in a window at -1920 starts at 0.
    p.x += m.left - window.left;
    p.y += m.top - window.top;
    placements.push_back(p);
  }
  if (placements.empty()) placements.push_back(fill_frame(display, {window.right - window.left, window.bottom - window.top}));
  return placements;
}

DesktopRect centred_window(Size size, DesktopRect owner, DesktopRect work) {
  int left = owner.left + (owner.right - owner.left - size.width) / 2;
  int top = owner.top + (owner.bottom - owner.top - size.height) / 2;
  // The left limit is applied last, so a window wider than `work` keeps its left edge in view.
  left = std::max(std::min(left, work.right - size.width), work.left);
  top = std::max(std::min(top, work.bottom - size.height), work.top);
  return {left, top, left + size.width, top + size.height};
}
