// The browser back end. The program runs on the page's only thread and gives the page its
// turn at every wait, and in the key test at least every 16 ms, so that keys arrive and
// frames are painted; between turns it runs flat out.
#include "browser/browser.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <string>

#include "browser/browser_js.h"
#include "browser/browser_keys.h"
#include "browser/canvas.h"
#include "platform/backend.h"
#include "platform/governor.h"
#include "host/pace_span.h"
#include "platform/program.h"

namespace {

constexpr double turn_interval_ms = 16;  // the longest the page waits for its turn
constexpr double slack_ms = 20;          // how far behind its pace the program may run; timers are coarse
constexpr double shortest_wait_ms = 4;   // the browser's timers wait at least this long

class Browser final : public Backend {
 public:
  Browser() {
    if (!js_attach()) {
      std::fprintf(stderr, "velmorix: the page has no canvas; use --headless to run without one\n");
      program_exit(2);
    }
  }

  ~Browser() override { js_detach(); }

  bool key_waiting() override {
    if (emscripten_get_now() >= next_turn_ms_) take_turn(0);
    return !codes_.empty();
  }

  long quiet_tests(long wanted) override { return codes_.empty() ? wanted : 0; }

  int read_key() override {
    for (;;) {
      service();
      if (!codes_.empty()) {
        int code = codes_.front();
        codes_.pop_front();
        return code;
      }
      take_turn(1000);
    }
  }

  void delay(unsigned ms) override { wait_until(emscripten_get_now() + ms); }

  void tone(unsigned hz) override { js_tone(hz); }
  void silence() override { js_tone(0); }
  std::int64_t seconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }

  int mouse_buttons() override {
    if (emscripten_get_now() >= next_turn_ms_) take_turn(0);
    return js_mouse_buttons();
  }

  void mouse_visible(bool visible) override { js_mouse_cursor(visible); }

  void stop() override {
    js_tone(0);
    canvas_.paint(true);  // the last screen stays on the page
    js_detach();
  }

  // Waits until the tests made since the span began are due at this pace. A wait shorter than
  // the browser's timers allow is put off until more is owed.
  void paced(long tests, long pace) override {
    double now = emscripten_get_now();
    double ahead_ms = 1000.0 * span_.seconds_ahead(tests, pace, now / 1000.0, slack_ms / 1000.0);
    if (ahead_ms >= shortest_wait_ms) wait_until(now + ahead_ms);
  }

  void show_pace(const std::string& title) override { js_title(title.c_str()); }

  void file_written(const std::string& name) override { js_file_written(name.c_str()); }

  // --stats counts the time the page was shown: a hidden page's timers are throttled.
  double virtual_seconds() override { return -js_hidden_ms() / 1000.0; }

 private:
  void wait_until(double end_ms) {
    for (;;) {
      service();
      double now = emscripten_get_now();
      if (now >= end_ms) return;
      take_turn(end_ms - now);
    }
  }

  // The page's turn: at most `ms` long, shorter when a key, a click or a frame is due.
  void take_turn(double ms) {
    js_wait(ms);
    next_turn_ms_ = emscripten_get_now() + turn_interval_ms;
    service();
  }

  // The keys that came, the hold of Pause, and the frame when the page paints.
  void service() {
    for (;;) {
      BrowserKey key;
      bool typed = false;
      while (js_take_key(key)) {
        keys_.press(key, codes_, speed_steps_);
        typed = true;
      }
      if (speed_steps_) {
        int rungs = speed_steps_;
        speed_steps_ = 0;
        speed_step(rungs);
      }
      // A key shows the screen as it stood when the key came, before the program answers it.
      if (js_frame_due() || typed) canvas_.paint(false);
      if (keys_.paused() != shown_paused_) {
        shown_paused_ = keys_.paused();
        js_paused(shown_paused_);
      }
      if (!keys_.paused()) return;
      js_wait(1000);
    }
  }

  Canvas canvas_;
  BrowserKeys keys_;
  std::deque<int> codes_;
  int speed_steps_ = 0;
  bool shown_paused_ = false;
  double next_turn_ms_ = 0;
  PaceSpan span_;
};

}  // namespace

std::unique_ptr<Backend> make_browser_backend() { return std::make_unique<Browser>(); }
