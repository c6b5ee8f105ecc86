#pragma once
// Framing a poster on its figure: a first pass of a few million points finds where the
// figure's visits lie, and the window is set to them at the poster's aspect with a margin.
#include <string>

#include "render/poster_options.h"

constexpr double default_fit_margin = 0.05;

// --fit (the default margin), --fit=MARGIN (in percent, the sign optional) or --fit=none (-1).
bool parse_fit_margin(bool has_value, std::string value, double& margin);

// The extent of most of the figure's visits: all but a few in ten thousand on each side, so
// that a few far points do not shrink the figure. False when no point is finite, or when the
// orbits settle on a point or a small cycle.
struct Extent {
  double xmin, xmax, ymin, ymax;
};
bool figure_extent(const ImageParameters& picture, int threads, Extent& extent);

// Sets the picture's window (as a 4:3 screen shows it, so that widening it to the poster's
// aspect gives the view) to frame `extent` with `margin` of each side left free, the figure
// centred. The ends are rounded to a few digits past the figure's size, for a short line.
// False, the window left as it was, when the extent is a point.
bool fit_window(const Extent& extent, double margin, PosterOptions& o);

// Frames the poster when --fit asks (o.fit at least 0): its window set from the first pass, or,
// with a warning, left as it was when that finds no figure.
void fit_poster(PosterOptions& o);
