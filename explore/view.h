#pragma once
// What the map pane shows: the formula, the constants the map does not vary, the start point,
// and the (a, b) region in render's words (before its widening to the pane's aspect), so that
// `velmorix render --region=...` of the same size draws the same pixels.
#include <cstdint>
#include <string>

struct View {
  std::int16_t formula = 1;
  double c = 0, d = 0, x0 = 0.1, y0 = 0.1;
  double amin = -3, amax = 3, bmin = -3, bmax = 3;
};

struct Region {
  double amin, amax, bmin, bmax;
};

// The region a pane of w x h shows: the view's, widened as a poster of that size widens it.
Region shown_region(const View& view, int w, int h);

// The view zoomed by `factor` (> 1 in) about pixel (px, py) of a w x h pane. False, with the
// reason in `why` and the view unchanged, when doubles could no longer tell the pane's pixels
// apart or the region would grow past any sense.
bool zoom_view(View& view, int w, int h, double px, double py, double factor, std::string& why);
// The view moved by (dx, dy) pixels of a w x h pane: its content follows the pointer.
bool pan_view(View& view, int w, int h, double dx, double dy, std::string& why);
// False with the reason when the view cannot be shown on a w x h pane.
bool view_fits(const View& view, int w, int h, std::string& why);

bool same_picture(const View& a, const View& b);  // all but the region
