// The services whose effect depends on the back end: keyboard, speaker, time, mouse, exit.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "platform/backend.h"
#include "platform/environment.h"
#include "platform/governor.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/program.h"
#include "platform/sound.h"
#include "platform/timer.h"

namespace {
std::uint32_t random_state = 1;
}

bool kb_hit() {
  if (pace_countdown != 0 && --pace_countdown == 0) governor_check();
  return backend->key_waiting();
}

// Tests that may be skipped, answered "no key" in advance. Under a pace the test that is due
// to consult the clock is always made for real, and the skipped ones count towards the pace.
long kb_quiet_tests(long wanted) {
  bool paced = pace_countdown != 0;
  if (paced) wanted = std::min(wanted, pace_countdown - 1);
  if (wanted <= 0) return 0;
  long granted = backend->quiet_tests(wanted);
  if (paced) pace_countdown -= granted;
  return granted;
}
int kb_read() { return backend->read_key(); }

void speaker_tone(unsigned frequency_hz) { backend->tone(frequency_hz); }
void speaker_off() { backend->silence(); }

void speaker_beep() {
  backend->tone(880);
  backend->delay(90);
  backend->silence();
  backend->delay(60);  // a gap, so that two beeps are heard as two
}

void delay_ms(unsigned milliseconds) { backend->delay(milliseconds); }
std::int64_t clock_seconds() { return backend->seconds(); }

// The C standard's portable generator: the same sequence on every machine.
void rand_seed(std::uint16_t seed) { random_state = seed; }
int rand_next() {
  random_state = random_state * 1103515245u + 12345u;
  return static_cast<int>((random_state / 65536u) % 32768u);
}

double host_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count() + backend->virtual_seconds();
}

void mouse_reset() { backend->mouse_visible(false); }
void mouse_show() { backend->mouse_visible(true); }
void mouse_hide() { backend->mouse_visible(false); }
int mouse_buttons() { return backend->mouse_buttons(); }

std::uint16_t windows_query() { return machine.config.windows ? 0x0000 : 0x160A; }
std::uint16_t equipment_word() { return machine.config.fpu ? 0x0002 : 0x0000; }

void program_exit(int code) { throw ProgramExit{code}; }

bool stats_wanted() { return machine.config.stats; }

void stats_report(const char* kind, int mode, std::int64_t work, double seconds, const char* extra) {
  const char* unit = std::string_view(kind) == "map" ? "pixels" : "steps";
  double rate = seconds > 0 ? static_cast<double>(work) / seconds : 0.0;
  std::fprintf(stderr, "stats: kind=%s mode=%Xh %s=%lld seconds=%.3f rate=%.0f%s%s %s\n", kind, mode, unit, static_cast<long long>(work),
               seconds, rate, extra ? " " : "", extra ? extra : "", pace_stats());
}
