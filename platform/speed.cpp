// The speed governor: holds the program to its pace of keyboard tests.
#include "platform/speed.h"

#include <algorithm>
#include <cstdio>

#include "platform/backend.h"
#include "platform/governor.h"
#include "platform/machine.h"

long pace_countdown = 0;

namespace {

constexpr long period_pace = 30000;
constexpr long ladder_bottom = 7500;
constexpr long ladder_top = 3840000;

bool automatic_setting = true;  // --speed=auto: all but maps are paced
long set_pace = 0;              // the pace of whatever is paced
bool in_show = false;
bool in_map = false;
long interval = 0;              // key tests between looks at the clock

// A look at the clock every millisecond or so, and at least every 256 tests.
long interval_for(long pace) {
  if (machine.config.headless) return 1;  // virtual time advances test by test
  return std::clamp(pace / 1000, 1L, 256L);
}

// Something changed what is paced: the next test starts afresh, and the window says so.
void pace_changed() {
  long pace = pace_in_effect();
  interval = pace ? interval_for(pace) : 0;
  pace_countdown = interval;
  if (backend) backend->show_pace(pace_title());
}

}  // namespace

void governor_start() {
  long speed = machine.config.speed;
  if (speed == speed_unset) speed = machine.config.headless ? speed_max : speed_auto;
  automatic_setting = speed == speed_auto;
  set_pace = automatic_setting ? period_pace : speed;
  in_show = false;
  in_map = false;
  pace_changed();
}

void pace_show(bool show) {
  if (show == in_show) return;
  in_show = show;
  pace_changed();
}

void pace_map(bool map) {
  if (map == in_map) return;
  in_map = map;
  pace_changed();
}

long pace_in_effect() { return automatic_setting && in_map && !in_show ? 0 : set_pace; }

void governor_check() {
  pace_countdown = interval;
  backend->paced(interval, pace_in_effect());
}

long pace_above(long pace) {
  if (pace == 0) return 0;
  for (long rung = ladder_bottom; rung <= ladder_top; rung *= 2)
    if (rung > pace) return rung;
  return 0;
}

long pace_below(long pace) {
  if (pace == 0) return ladder_top;
  long below = pace;
  for (long rung = ladder_bottom; rung <= ladder_top && rung < pace; rung *= 2) below = rung;
  return below;
}

void speed_step(int rungs) {
  for (; rungs > 0; --rungs) set_pace = pace_above(set_pace);
  for (; rungs < 0; ++rungs) set_pace = pace_below(set_pace);
  pace_changed();
}

std::string pace_title() {
  char title[80];
  long pace = pace_in_effect();
  if (pace) std::snprintf(title, sizeof title, "VELMORIX  %ld steps/s", pace);
  else if (automatic_setting && set_pace) std::snprintf(title, sizeof title, "VELMORIX  map at max speed, pictures %ld steps/s", set_pace);
  else std::snprintf(title, sizeof title, "VELMORIX  max speed");
  return title;
}

const char* pace_stats() {
  static char text[32];
  long pace = pace_in_effect();
  if (pace) std::snprintf(text, sizeof text, "speed=%ld", pace);
  else std::snprintf(text, sizeof text, "speed=max");
  return text;
}
