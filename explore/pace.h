#pragma once
// A frame's budget of work where the clock decides it: each pane's rate measured as it goes,
// and as much work given as fits its share of a frame, so that a slow machine or a busy one
// lowers the resolution of a moving map rather than the frame rate.
#include "explore/explorer.h"

struct Pace {
  double frame_seconds = 1.0 / 30;
  double map_share = 0.5, attractor_share = 0.15;  // of a frame; the rest takes input and shows it
  // Once the map is exact the attractor has the frame, and frames of its own length: each
  // count of its orbits costs a pass over the pane besides, which longer ones make up for.
  double resting_share = 0.8, resting_frames = 3;
  double map_rate = 2e6, attractor_rate = 2e7;     // pixels and points a second, first guesses
  std::int64_t least_points = 1'000'000;           // a new point's first frame: recognisable
};

// With the map exact, the attractor has the frame to itself.
Budget next_budget(const Pace& pace, bool new_point, bool map_exact = false);
// The rates after a frame's work.
void measured(Pace& pace, const FrameTimes& done);
