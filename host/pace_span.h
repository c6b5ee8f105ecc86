#pragma once
// A span of paced key tests in real time, for the back ends that wait on a real clock. A program
// that fell behind its pace (held by Pause, a window drag, a stopped process, or slower than the
// pace) owes nothing: the span starts again, so that no burst follows. For the back ends only.
#include <cstdint>

class PaceSpan {
 public:
  // `tests` more tests were made at `pace` a second by `now` (seconds): how many seconds ahead
  // of their pace they are; 0 when they are more than `slack` seconds behind.
  double seconds_ahead(long tests, long pace, double now, double slack);

 private:
  long pace_ = 0;
  double start_ = 0;
  std::int64_t tests_ = 0;  // past 2^31 within minutes at the top pace
};
