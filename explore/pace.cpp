/*
 * Turns the speed measured over past frames into the next frame's counts of pixels and points. The
 * two functions alternate around each frame: measured folds its timings into the Pace that
 * next_budget then reads.
 */
#include "explore/pace.h"

#include <algorithm>

namespace {

constexpr double least_seconds = 0.002;  // shorter work measures the clock more than the work
constexpr double smoothing = 0.5;

double blend(double old_rate, double work, double seconds) {
  // Keeping the old rate also keeps out a division by zero.
  if (work <= 0 || seconds < least_seconds) return old_rate;
  return old_rate * (1 - smoothing) + work / seconds * smoothing;
}

}  // namespace

Budget next_budget(const Pace& p, bool new_point, bool map_exact, bool attractor_full) {
  // With the defaults, (0.0278 - 0.004) * 0.85 gives about 0.020 s of work, hence some 30,300 map
  // pixels at the first guess.
  const double work = std::max(p.frame_seconds * 0.25, (p.frame_seconds - p.rest_seconds) * p.work_share);
  const auto map = static_cast<std::int64_t>(p.map_rate * work * (attractor_full ? 1 : p.map_share));
  auto points = static_cast<std::int64_t>(p.attractor_rate * work *
                                          (map_exact ? p.resting_frames : 1 - p.map_share));
  if (new_point) points = std::max(points, p.least_points);
  return {std::max<std::int64_t>(map, 1024), std::max<std::int64_t>(points, 65536)};
}

void measured(Pace& p, const FrameTimes& done, double frame_seconds) {
  p.map_rate = blend(p.map_rate, static_cast<double>(done.pixels), done.map);
  p.attractor_rate = blend(p.attractor_rate, static_cast<double>(done.points), done.attractor);
  const double rest = frame_seconds - done.map - done.attractor;
  // A frame time of 0, the default, or of a second or more says nothing about a frame's overhead,
  // so rest_seconds stays.
  if (frame_seconds > 0 && rest > 0 && frame_seconds < 1)
    p.rest_seconds = std::min(p.frame_seconds * 0.75, p.rest_seconds * (1 - smoothing) + rest * smoothing);
}
