// The program's side of a windowed back end: the codes the window typed, waits that the window
// cuts short, and its copies of the screen, taken whenever the program looks.
#include "host/windowed_backend.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <thread>

#include "platform/governor.h"
#include "platform/machine.h"
#include "host/pace_span.h"
#include "platform/program.h"

namespace {

class WindowedBackend final : public Backend {
 public:
  explicit WindowedBackend(std::unique_ptr<WindowHost> host) : host_(std::move(host)) {
    link_.hack = machine.config.hack;
    link_.foreign_window = machine.config.foreign_window;
    link_.fullscreen = machine.config.fullscreen;
    thread_ = std::thread(&WindowHost::run_window, host_.get(), std::ref(link_));
    std::string failure;
    if (link_.wait_open(failure)) return;
    thread_.join();
    if (link_.hack) {
      std::fprintf(stderr, "velmorix: %s\n", failure.c_str());
      program_exit(2);
    }
    std::fprintf(stderr, "velmorix: cannot open a window (%s); use --headless to run without one\n", failure.c_str());
    program_exit(2);
  }

  ~WindowedBackend() override { finish(); }

  bool key_waiting() override {
    if (link_.attention.load(std::memory_order_relaxed)) service();
    return !codes_.empty();
  }

  // Nothing has come since the last test; a key that comes now waits for the skipped tests.
  long quiet_tests(long wanted) override { return link_.attention.load(std::memory_order_relaxed) ? 0 : wanted; }

  int read_key() override {
    for (;;) {
      service();
      if (!codes_.empty()) {
        int code = codes_.front();
        codes_.pop_front();
        return code;
      }
      wait_for_attention(host_->now() + 1.0);
    }
  }

  void delay(unsigned ms) override {
    double end = host_->now() + ms / 1000.0;
    for (;;) {
      service();
      if (host_->now() >= end) return;
      wait_for_attention(end);
    }
  }

  void tone(unsigned hz) override { host_->tone(hz); }
  void silence() override { host_->tone(0); }
  std::int64_t seconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }

  int mouse_buttons() override {
    if (link_.attention.load(std::memory_order_relaxed)) service();
    return link_.take_buttons();
  }

  void mouse_visible(bool visible) override { link_.mouse_cursor.store(visible); }

  void stop() override {
    host_->tone(0);
    finish();
  }

  // Sleeps until the tests made since the span began are due at this pace.
  void paced(long tests, long pace) override {
    double now = host_->now();
    double ahead = span_.seconds_ahead(tests, pace, now, slack);
    if (ahead < shortest_sleep) return;  // a few milliseconds ahead cost a wake-up each
    double due = now + ahead;
    while (host_->now() < due) {
      service();
      wait_for_attention(due);
    }
  }

  void show_pace(const std::string& title) override { link_.set_title(title); }

 private:
  // Answers the window: a copy of the screen when one is wanted, the keys typed, the hold of
  // Pause, and the end when the window was closed.
  void service() {
    for (;;) {
      WindowLink::Asked asked = link_.answer(codes_);
      if (asked.speed_steps) speed_step(asked.speed_steps);
      if (asked.closed) program_exit(0);
      if (!asked.paused) return;
      link_.wait_attention();
    }
  }

  // Until `until` on the host's clock, or until the window raises attention.
  void wait_for_attention(double until) {
    double left = until - host_->now();
    if (left > 0) link_.wait_attention(left);
  }

  void finish() {
    if (!thread_.joinable()) return;
    // A host library may call exit() on the window's thread (Xlib does when the display fails or
    // the window is destroyed under it); end at once, before the program's thread runs on into
    // freed state.
    if (thread_.get_id() == std::this_thread::get_id()) std::_Exit(1);
    link_.stop_window();
    thread_.join();
  }

  static constexpr double slack = 0.010;           // how far behind its pace the program may run
  static constexpr double shortest_sleep = 0.005;  // how far ahead it may run

  std::unique_ptr<WindowHost> host_;
  WindowLink link_;
  PaceSpan span_;
  std::thread thread_;
  std::deque<int> codes_;
};

}  // namespace

std::unique_ptr<Backend> make_windowed_backend(std::unique_ptr<WindowHost> host) {
  return std::make_unique<WindowedBackend>(std::move(host));
}
