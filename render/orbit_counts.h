#pragma once
// The visits of an attractor poster's orbits, counted over a grid: the work is split into fixed
// orbits, each with a start point of its own, so that the counts are the same whatever the
// threads, and the shares of several machines add up to the whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fractal/image_parameters.h"

constexpr int unplotted_steps = 198;  // as on the screen: the orbit settles before it is drawn

struct OrbitPlan {
  std::int16_t formula;
  double a, b, c, d, x0, y0;
  double xmin, xmax, ymin, ymax;  // the grid's window, row 0 at ymin as on the screen
  int width, height;              // the grid
  std::int64_t points;            // steps of all orbits together
  int orbits;
};

std::int64_t orbit_points(const OrbitPlan& plan, int orbit);  // the steps of one orbit
// Where orbit `orbit` starts: orbit 0 at (x0, y0), as on the screen, each other one within a
// millionth of the start point's size from it.
void orbit_start(const OrbitPlan& plan, int orbit, double& x, double& y);
// The orbits of share `share` of `shares` (1-based): [first, last).
void share_orbits(const OrbitPlan& plan, int share, int shares, int& first, int& last);

// The memory counting takes besides the counts themselves, on `threads` threads.
std::size_t counting_bytes(int width, int height, int threads);

// Counts the visits of orbits [first, last) into `counts` (width x height, zeroed by the
// caller), on `threads` threads. `progress` is called now and then with the steps just done.
void count_orbits(const OrbitPlan& plan, int first, int last, int threads, std::uint32_t* counts,
                  void (*progress)(std::int64_t steps));
