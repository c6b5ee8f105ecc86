#pragma once
// The attractor pane: the poster engine's orbits counted a few at a time into the pane's grid
// and shown in the smooth look, so that the picture grows denser while the point stays, and at
// its full budget is render's smooth poster of that point, window and size.
#include <cstdint>
#include <vector>

#include "fractal/image_parameters.h"
#include "render/orbit_counts.h"
#include "render/poster_options.h"

constexpr int full_points_a_pixel = 256;  // the budget of a resting point: render's smooth default is 16

class AttractorPane {
 public:
  // The attractor of `picture` (its window fitted here) on a pane of w x h; nothing counted.
  void show(const ImageParameters& picture, int w, int h);
  bool shown() const { return !counts_.empty(); }
  int width() const { return options_.width; }
  int height() const { return options_.height; }
  const PosterOptions& poster() const { return options_; }  // render's options at the full budget

  // Counts whole orbits of about `points` steps in all; returns the steps counted.
  std::int64_t work(std::int64_t points, int threads);
  bool full() const { return done_ == plan_.orbits; }
  std::int64_t points() const { return points_; }  // steps counted so far
  // The pane as 8-bit RGB, 3 x w x h; the background where nothing is counted.
  void paint(std::vector<std::uint8_t>& rgb) const;

 private:
  PosterOptions options_;
  OrbitPlan plan_{};
  std::vector<std::uint32_t> counts_;
  int done_ = 0;
  std::int64_t points_ = 0, drawn_ = 0;
};

// The window that holds the orbit of `picture` with a margin, in render's words for a
// w x h poster; the formula's own window where the orbit has no extent or leaves for ever.
void fit_window(ImageParameters& picture, int w, int h);
