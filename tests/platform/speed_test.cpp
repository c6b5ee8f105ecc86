// The speed governor: its arithmetic in virtual time, its ladder and the title that names it.
#include <fstream>
#include <string>

#include "platform/governor.h"
#include "platform/keyboard.h"
#include "host/pace_span.h"
#include "platform/sound.h"
#include "platform/speed.h"
#include "tests/support.h"

namespace {

enum class Running { Picture, Show, Map, ShowOfMaps };

void enter(Running running) {
  pace_show(running == Running::Show || running == Running::ShowOfMaps);
  pace_map(running == Running::Map || running == Running::ShowOfMaps);
}

// The virtual milliseconds that `tests` key tests take at `speed`, read off the sound log:
// a tone started after the tests is logged at the virtual time it began.
long virtual_ms_after(long speed, long tests, Running running, int rungs = 0) {
  std::string log = temporary_directory("pace") + "/sound.log";
  PlatformConfig config = with_keys("<idle " + std::to_string(2 * tests) + ">x");  // every test says no
  config.speed = speed;
  config.sound_log = log;
  power_on(config);
  enter(running);
  for (long i = 0; i < tests; ++i) kb_hit();
  speed_step(rungs);  // the next tests go at the new pace at once
  for (long i = 0; i < tests; ++i) kb_hit();
  speaker_tone(440);
  speaker_off();
  platform_stop();
  long start = -1;
  std::ifstream(log) >> start;
  return start;
}

}  // namespace

TEST(SpeedGovernor, EachKeyTestTakesOneNthOfAVirtualSecond) {
  using enum Running;
  struct Case {
    long speed, tests;
    Running running;
    int rungs;
    long ms;
  } cases[] = {
      {100, 125, Picture, 0, 2500},
      {7500, 37500, Map, 0, 10000},      // a number paces maps too
      {30000, 124950, Picture, 0, 8330},
      {30000, 1, Picture, 0, 0},         // a fraction of a millisecond, carried
      {1000000000, 1500000, Picture, 0, 3},
      {speed_auto, 124950, Picture, 0, 8330},  // auto paces pictures and shows at 30000
      {speed_auto, 124950, Show, 0, 8330},
      {speed_auto, 1000000, Map, 0, 0},        // but not maps
      {speed_auto, 124950, ShowOfMaps, 0, 8330},
      {speed_auto, 30000, Picture, 1, 1500},   // Ctrl+F12: the second half at 60000
      {speed_auto, 30000, Picture, -1, 3000},  // Ctrl+F11: at 15000
      {speed_auto, 30000, Picture, 8, 1000},   // up to max
      {speed_max, 1000000, Show, 0, 0},
      {speed_max, 38400, Picture, -1, 10},     // down from max to the top rung
      {speed_unset, 1000000, Picture, 0, 0},   // headless without --speed runs flat out
  };
  for (const Case& c : cases)
    EXPECT_EQ(virtual_ms_after(c.speed, c.tests, c.running, c.rungs), c.ms)
        << c.speed << " " << c.tests << " " << static_cast<int>(c.running) << " " << c.rungs;
}

TEST(SpeedGovernor, TheLadderDoublesFrom7500To3840000ThenMax) {
  struct Case {
    long pace, above, below;
  } cases[] = {
      {7500, 15000, 7500},       // the bottom rung stays
      {30000, 60000, 15000},
      {20000, 30000, 15000},     // off the ladder: the nearest rungs
      {100, 7500, 100},
      {3840000, 0, 1920000},     // above the top is max
      {0, 0, 3840000},           // down from max is the top
      {1000000000, 0, 3840000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pace_above(c.pace), c.above) << c.pace;
    EXPECT_EQ(pace_below(c.pace), c.below) << c.pace;
  }
}

TEST(SpeedGovernor, TheTitleNamesThePaceInEffect) {
  using enum Running;
  struct Case {
    long speed;
    Running running;
    int rungs;
    const char* title;
    const char* stats;
  } cases[] = {
      {speed_auto, Picture, 0, "VELMORIX  30000 steps/s", "speed=30000"},
      {speed_auto, Show, 0, "VELMORIX  30000 steps/s", "speed=30000"},
      {speed_auto, Map, 0, "VELMORIX  map at max speed, pictures 30000 steps/s", "speed=max"},
      {speed_auto, Map, -1, "VELMORIX  map at max speed, pictures 15000 steps/s", "speed=max"},
      {speed_auto, Picture, 1, "VELMORIX  60000 steps/s", "speed=60000"},
      {speed_auto, Picture, 8, "VELMORIX  max speed", "speed=max"},
      {speed_auto, Map, 8, "VELMORIX  max speed", "speed=max"},
      {12345, Map, 0, "VELMORIX  12345 steps/s", "speed=12345"},
      {12345, Picture, -1, "VELMORIX  7500 steps/s", "speed=7500"},
      {speed_max, Show, 0, "VELMORIX  max speed", "speed=max"},
      {speed_max, Picture, -1, "VELMORIX  3840000 steps/s", "speed=3840000"},
  };
  for (const Case& c : cases) {
    PlatformConfig config;
    config.speed = c.speed;
    power_on(config);
    enter(c.running);
    speed_step(c.rungs);
    EXPECT_EQ(pace_title(), c.title) << c.speed << " " << static_cast<int>(c.running) << " " << c.rungs;
    EXPECT_STREQ(pace_stats(), c.stats) << c.speed << " " << static_cast<int>(c.running) << " " << c.rungs;
    platform_stop();
  }
}

// The real-time back ends' span: tests ahead of their pace wait, a program far behind owes
// nothing and starts afresh, and so does a new pace.
TEST(PaceSpan, AheadWaitsBehindStartsAgain) {
  struct Step {
    long tests, pace;
    double now, ahead;
  } steps[] = {
      {1000, 1000, 10.0, 1.0},     // a new span: a second's tests made at once
      {500, 1000, 10.5, 1.0},      // 1.5 s of tests after half a second
      {0, 1000, 11.51, 0.0},       // behind, within the slack: nothing to wait, nothing forgiven
      {100, 1000, 11.6, 0.0},      // 1.6 s of tests at 1.6 s
      {100, 1000, 13.0, 0.0},      // far behind: the span starts again from here
      {100, 1000, 13.0, 0.1},
      {100, 2000, 13.0, 0.05},     // another pace: another span
  };
  PaceSpan span;
  for (const Step& s : steps)
    EXPECT_NEAR(span.seconds_ahead(s.tests, s.pace, s.now, 0.02), s.ahead, 1e-9) << s.tests << " at " << s.now;
}
