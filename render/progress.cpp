// The progress bar: one line of stderr, redrawn by whichever thread finds it due.
#include "render/progress.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto redraw_every = std::chrono::milliseconds(200);
constexpr int bar_width = 20;
constexpr int line_width = 79;  // the line, padded to this so that a shorter one covers a longer

// The stage, its unit, the total and the start are plain fields, set by progress_start and read by
// draw, both under `drawing`. The atomics are what progress_add touches without the lock.
struct Progress {
  const char* stage = "";
  const char* what = "";
  std::int64_t total = 0;
  std::atomic<bool> shown{false};
  Clock::time_point start;
  std::atomic<std::int64_t> done{0};
  std::atomic<Clock::rep> next_draw{0};  // of the clock's ticks
  std::mutex drawing;
};

Progress progress;

// 12.3 k, 4.56 M: the rate in a few figures.
void format_rate(double rate, char* out, std::size_t size) {
  const char* units[] = {"", "k", "M", "G", "T"};
  int unit = 0;
  while (rate >= 1000 && unit < 4) rate /= 1000, ++unit;
  // Three figures or so: 12345 becomes 12.3 k and 4560000 becomes 4.56 M. Past T there is no
  // further unit and the number simply grows.
  std::snprintf(out, size, "%.*f%s%s", rate < 10 ? 2 : rate < 100 ? 1 : 0, rate, unit ? " " : "", units[unit]);
}

void format_time(double seconds, char* out, std::size_t size) {
  // Written as a negation so that a NaN is caught too, along with the -1 that draw passes while
  // there is no rate and anything above 100 hours.
  if (!(seconds >= 0) || seconds > 360000) {
    std::snprintf(out, size, "-:--");
    return;
  }
  // Rounded before it is split, so 59.6 seconds show as 1:00 and not as 0:60.
  const long s = static_cast<long>(seconds + 0.5);
  if (s >= 3600) std::snprintf(out, size, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else std::snprintf(out, size, "%ld:%02ld", s / 60, s % 60);
}

// The caller holds `drawing`, which keeps two lines from mixing and the stage's fields from
// changing midway.
void draw(Clock::time_point now) {
  const std::int64_t done = progress.done.load();
  // An empty stage counts as complete, which also avoids dividing by zero.
  const double share = progress.total > 0 ? std::min(1.0, static_cast<double>(done) / progress.total) : 1.0;
  char bar[bar_width + 1];
  // Cut, not rounded: at 99% the bar has 19 of its 20 marks, and it fills only when the work is
  // done.
  const int full = static_cast<int>(share * bar_width);
  for (int i = 0; i < bar_width; ++i) bar[i] = i < full ? '#' : '.';
  bar[bar_width] = '\0';
  const double elapsed = std::chrono::duration<double>(now - progress.start).count();
  const double rate = elapsed > 0 ? done / elapsed : 0;
  char rate_text[32], left[32];
  format_rate(rate, rate_text, sizeof rate_text);
  format_time(rate > 0 ? (progress.total - done) / rate : -1, left, sizeof left);
  char line[256];
  std::snprintf(line, sizeof line, "velmorix: %-8s [%s] %3d%%  %s %s/s  %s left", progress.stage, bar,
                static_cast<int>(share * 100), rate_text, progress.what, left);
  std::fprintf(stderr, "\r%-*.*s", line_width, line_width, line);
  std::fflush(stderr);
}

}  // namespace

void progress_start(const char* stage, const char* what, std::int64_t total, bool quiet) {
  std::lock_guard<std::mutex> lock(progress.drawing);
  progress.stage = stage;
  progress.what = what;
  progress.total = total;
  progress.done.store(0);
  progress.start = Clock::now();
  progress.next_draw.store((progress.start + redraw_every).time_since_epoch().count());
  progress.shown = progress.shown || (!quiet && ::isatty(2));  // a later stage keeps the line
  if (progress.shown) draw(progress.start);
}

void progress_add(std::int64_t done) {
  progress.done.fetch_add(done);
  if (!progress.shown) return;
  const Clock::time_point now = Clock::now();
  // The cheap test comes first, so that most calls between two redraws never touch the mutex.
  if (now.time_since_epoch().count() < progress.next_draw.load()) return;
  // A worker never waits for the terminal: if the lock is taken it goes back to work. The time is
  // tested again under the lock because another thread may have drawn since the first test.
  std::unique_lock<std::mutex> lock(progress.drawing, std::try_to_lock);
  if (!lock.owns_lock() || now.time_since_epoch().count() < progress.next_draw.load()) return;  // another thread draws
  progress.next_draw.store((now + redraw_every).time_since_epoch().count());
  draw(now);
}

void progress_end() {
  if (!progress.shown) return;
  std::lock_guard<std::mutex> lock(progress.drawing);
  // Drawn whether due or not, so the line left on the screen shows the final count. Clearing
  // `shown` makes a second call do nothing.
  draw(Clock::now());
  std::fputc('\n', stderr);
  progress.shown = false;
}
