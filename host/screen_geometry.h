#pragma once
// Where the Windows back end's windows go on the desktop: a screen saver's picture on each
// monitor, and a dialog in the middle of its owner. Pure rectangles, tested apart from Win32.
#include <vector>

#include "host/monitor.h"

// Rectangles in the desktop's coordinates, as Windows gives monitors and windows.
struct DesktopRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const DesktopRect&) const = default;
};

// One picture of the frame's shape on each monitor's own rectangle, filling it as a screen saver
// does, placed in a window that covers `window` (the desktop's bounding box): never one picture
// across the seam between two monitors. No monitors: one picture over the whole window.
std::vector<Placement> monitor_placements(Size display, const std::vector<DesktopRect>& monitors, DesktopRect window);

// The top left corner of a window of `size` in the middle of `owner`, moved as little as
// needed to lie within `work` (the owner's monitor's work area), and never above or left of it.
DesktopRect centred_window(Size size, DesktopRect owner, DesktopRect work);
