#pragma once
// A frame's budget of work where the clock decides it: each pane's rate measured as it goes,
// and as much work given as fits its share of a frame, so that a slow machine or a busy one
// lowers the resolution of a moving map rather than the frame rate.
#include "explore/explorer.h"

struct Pace {
  double frame_seconds = 1.0 / 30;
  double map_share = 0.6, attractor_share = 0.25;  // of a frame; the rest shows it
  double map_rate = 2e6, attractor_rate = 2e7;     // pixels and points a second, first guesses
  std::int64_t least_points = 1'000'000;           // a new point's first frame: recognisable
};

Budget next_budget(const Pace& pace, bool new_point);
// The rates after a frame's work.
void measured(Pace& pace, const FrameTimes& done);
