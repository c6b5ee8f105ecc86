#pragma once
// The map pane, drawn as a zooming program draws: a new view keeps the last one's rows and
// columns that fall within half a pixel of their new places, computes the missing ones in
// order of the gaps they fill, shows each gap by its nearest neighbours, and at rest refines
// every line to its exact value, when the pane equals render's map of the region. Where two
// exact lines cross, the pixel is always computed at both their values.
#include <cstdint>
#include <vector>

#include "explore/map_lines.h"
#include "explore/view.h"
#include "fractal/map_row.h"

class Workers;

class MapPane {
 public:
  // A pane of w x h showing `view`; nothing computed yet.
  void show(const View& view, int w, int h);
  int width() const { return frame_.width; }
  int height() const { return frame_.height; }
  const MapFrame& frame() const { return frame_; }

  // Computes about `budget` pixels, the gaps first, largest first and nearest (cx, cy) among
  // equals, then the inexact lines nearest (cx, cy); once the view has rested a frame, its
  // inexact lines before its gaps. Returns the pixels computed.
  std::int64_t work(std::int64_t budget, double cx, double cy, Workers& workers);

  bool exact() const;          // every pixel is render's
  double exact_share() const;  // of the pane's pixels
  bool blank() const;          // nothing to show yet
  // The pane's palette indices, every gap shown by its nearest computed pixel.
  void paint(std::vector<std::uint8_t>& indices) const;

 private:
  std::vector<double> targets(bool columns) const;
  std::int64_t compute_lines(bool columns, const std::vector<int>& lines, bool exact_only, Workers& workers);
  std::int64_t refine(std::int64_t budget, double cx, double cy, Workers& workers);

  MapFrame frame_{};
  MapLines cols_, rows_;
  std::vector<std::uint8_t> index_;  // row by row; valid where both lines are known
  bool resting_ = false;             // worked on since the view was last shown
};
