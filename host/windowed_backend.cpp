// The program's side of a windowed back end: the codes the window typed, waits that the window
// cuts short, and its copies of the screen, taken whenever the program looks.
#include "host/windowed_backend.h"

#include <chrono>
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
    std::unique_lock lock(link_.mutex);
    link_.to_program.wait(lock, [this] { return link_.started || !link_.failure.empty(); });
    if (link_.started) return;
    std::string failure = link_.failure;
    lock.unlock();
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
    return link_.buttons_down.load() | link_.buttons_pressed.exchange(0);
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

  void show_pace(const std::string& title) override {
    std::lock_guard lock(link_.mutex);
    link_.title = title;
    link_.title_changed = true;
  }

 private:
  // Answers the window: a copy of the screen when one is wanted, the keys typed, the hold of
  // Pause, and the end when the window was closed.
  void service() {
    std::unique_lock lock(link_.mutex);
    for (;;) {
      link_.attention.store(false, std::memory_order_relaxed);
      if (link_.frame_wanted) {
        capture_screen(link_.frame);
        link_.frame_wanted = false;
        link_.frame_ready = true;
      }
      codes_.insert(codes_.end(), link_.keys.begin(), link_.keys.end());
      link_.keys.clear();
      if (link_.speed_steps) {
        int rungs = link_.speed_steps;
        link_.speed_steps = 0;
        lock.unlock();
        speed_step(rungs);
        lock.lock();
      }
      if (link_.closed) {
        lock.unlock();
        program_exit(0);
      }
      if (!link_.paused) return;
      link_.to_program.wait(lock, [this] { return link_.attention.load(std::memory_order_relaxed); });
    }
  }

  // Until `until` on the host's clock, or until the window raises attention.
  void wait_for_attention(double until) {
    double left = until - host_->now();
    if (left <= 0) return;
    std::unique_lock lock(link_.mutex);
    link_.to_program.wait_for(lock, std::chrono::duration<double>(left),
                              [this] { return link_.attention.load(std::memory_order_relaxed); });
  }

  void finish() {
    if (!thread_.joinable()) return;
    // A host library may call exit() on the window's thread (Xlib does when the display fails or
    // the window is destroyed under it); end at once, before the program's thread runs on into
    // freed state.
    if (thread_.get_id() == std::this_thread::get_id()) std::_Exit(1);
    {
      std::lock_guard lock(link_.mutex);
      link_.stop = true;
    }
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
