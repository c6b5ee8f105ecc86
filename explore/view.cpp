/*
 * Works out the (a, b) region a pane shows and moves it under zoom and pan. Both moves take the
 * size of a pixel from the widened region but shift the view's own bounds. They do so in a copy,
 * which replaces the caller's view only once view_fits accepts it.
 */
#include "explore/view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fractal/image_parameters.h"
#include "render/poster.h"

namespace {

constexpr double farthest = 1e6;  // |a| and |b| beyond this tell nothing more
// Pixels at least this many units in the last place apart, so that every column has its own a.
constexpr double least_ulps_per_pixel = 64;

}  // namespace

bool view_fits(const View& v, int w, int h, std::string& why) {
  if (!(std::isfinite(v.amin) && std::isfinite(v.amax) && std::isfinite(v.bmin) && std::isfinite(v.bmax) &&
        std::isfinite(v.c) && std::isfinite(v.d) && std::isfinite(v.x0) && std::isfinite(v.y0))) {
    why = "the view holds a value that is not a finite number";
    return false;
  }
  if (!(v.amin < v.amax && v.bmin < v.bmax)) {
    why = "the region has no size";
    return false;
  }
  // The limits apply to the widened region, since that is what gets drawn.
  const Region r = shown_region(v, w, h);
  const double eps = std::numeric_limits<double>::epsilon();
  const double reach_a = std::max({std::fabs(r.amin), std::fabs(r.amax), 1e-300});
  const double reach_b = std::max({std::fabs(r.bmin), std::fabs(r.bmax), 1e-300});
  if (std::max(reach_a, reach_b) > farthest) {
    why = "zoom limit: the region would reach past 1e6";
    return false;
  }
  // The spacing of doubles grows with their size, so the least pixel does too: where |a| reaches 2
  // it is 64 * 2.2e-16 * 2, about 2.8e-14.
  if ((r.amax - r.amin) / w < least_ulps_per_pixel * eps * reach_a ||
      (r.bmax - r.bmin) / h < least_ulps_per_pixel * eps * reach_b) {
    why = "zoom limit: doubles cannot tell these pixels apart";
    return false;
  }
  return true;
}

Region shown_region(const View& view, int w, int h) {
  PosterOptions o;
  o.picture.colour_scheme = LyapunovMap;
  o.amin = view.amin, o.amax = view.amax, o.bmin = view.bmin, o.bmax = view.bmax;
  o.width = w, o.height = h;
  settle_poster(o);
  return {o.view_xmin, o.view_xmax, o.view_ymin, o.view_ymax};
}

// Widening scales about the centre, so a zoom about a shown point applied to the region as
// given keeps that point where it is.
bool zoom_view(View& view, int w, int h, double px, double py, double factor, std::string& why) {
  const Region r = shown_region(view, w, h);
  // Row 0 lies at bmin, so b grows down the pane.
  const double a = r.amin + px * (r.amax - r.amin) / w, b = r.bmin + py * (r.bmax - r.bmin) / h;
  View next = view;
  // Each bound's distance from the fixed point is divided: about a = 1 with factor 2, -3 to 3
  // becomes -1 to 2.
  next.amin = a + (view.amin - a) / factor;
  next.amax = a + (view.amax - a) / factor;
  next.bmin = b + (view.bmin - b) / factor;
  next.bmax = b + (view.bmax - b) / factor;
  if (!view_fits(next, w, h, why)) return false;
  view = next;
  return true;
}

bool pan_view(View& view, int w, int h, double dx, double dy, std::string& why) {
  const Region r = shown_region(view, w, h);
  const double da = dx * (r.amax - r.amin) / w, db = dy * (r.bmax - r.bmin) / h;
  View next = view;
  // The bounds move against the pointer: 10 pixels right, on a pane 600 wide showing 6 units,
  // lowers both a bounds by 0.1.
  next.amin -= da, next.amax -= da, next.bmin -= db, next.bmax -= db;
  if (!view_fits(next, w, h, why)) return false;
  view = next;
  return true;
}

// Compared exactly, so the slightest change of a constant makes another picture.
bool same_picture(const View& a, const View& b) {
  return a.formula == b.formula && a.c == b.c && a.d == b.d && a.x0 == b.x0 && a.y0 == b.y0;
}
