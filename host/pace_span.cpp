/*
 * Counts tests since the span's start and compares their due time with the clock; a new pace
 * restarts the count.
 */
#include "host/pace_span.h"

double PaceSpan::seconds_ahead(long tests, long pace, double now, double slack) {
  if (pace != pace_) {
    pace_ = pace;
    start_ = now;
    tests_ = 0;
  }
  tests_ += tests;
  double due = start_ + static_cast<double>(tests_) / static_cast<double>(pace);
  if (now > due + slack) {
    start_ = now;
    tests_ = 0;
    return 0;
  }
  return due > now ? due - now : 0;
}
