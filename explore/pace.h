#pragma once
// A frame's budget of work where the clock decides it: each pane's rate measured as it goes,
// and as much work given as fits its share of what a frame leaves after taking the input and
// showing the picture, so that a slow machine or a busy one lowers the resolution of a moving
// map rather than the frame rate.
#include "explore/explorer.h"

struct Pace {
  double frame_seconds = 1.0 / 36;  // under the 30 a second aimed at, for the frames that take longer
  double map_share = 0.75;                      // of the work of a moving map's frame; the attractor the rest
  double work_share = 0.85;                     // of what a frame leaves after the rest
  double map_rate = 2e6, attractor_rate = 2e7;  // pixels and points a second, first guesses
  double rest_seconds = 0.004;                  // a frame's input, canvas and showing, measured
  std::int64_t least_points = 1'000'000;        // a new point's first frame: recognisable
  // Once the map is exact the attractor has the frames, longer ones: each count of its orbits
  // costs a pass over the pane besides, which longer frames make up for.
  double resting_frames = 3;
};

// With the map exact, the attractor has the frame to itself; with the attractor full, the map.
Budget next_budget(const Pace& pace, bool new_point, bool map_exact = false, bool attractor_full = false);
// The rates after a frame's work, and `frame_seconds` the whole frame took from the last.
void measured(Pace& pace, const FrameTimes& done, double frame_seconds = 0);
