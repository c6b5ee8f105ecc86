// The headless back end: no window, no sound, virtual time, scripted keys.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "headless/headless.h"

#include "platform/backend.h"
#include "headless/dump.h"
#include "platform/machine.h"
#include "platform/program.h"

namespace {

class Headless final : public Backend {
 public:
  Headless() {
    std::vector<ScriptKey>& keys = machine.config.keys;
    if (keys.empty() || !keys.back().end) keys.push_back({0, false, 1, true});  // as the parser ends a script
    const PlatformConfig& config = machine.config;
    start_seconds_ = config.clock_start >= 0 ? config.clock_start : static_cast<std::int64_t>(std::time(nullptr));
    if (!config.sound_log.empty()) {
      sound_log_ = std::fopen(config.sound_log.c_str(), "wb");
      if (!sound_log_) sound_log_failed();
    }
  }

  // A used-up script ends the run here too, so that a program that only tests the
  // keyboard cannot wait for ever.
  bool key_waiting() override {
    const ScriptKey* next = pass_unseen_clicks();
    if (!next) script_ended();
    if (!visible(*next)) return false;
    if (next->end) script_ended();
    return !next->click;
  }

  // Only a key, click or end behind <idle N> is ever counted; until it is due, every test says no.
  long quiet_tests(long wanted) override {
    const ScriptKey* next = pass_unseen_clicks();
    if (!next) return 0;
    if (next->click && mouse_shown_) return wanted;  // it waits for the mouse read, hiding the keys behind it
    long quiet = next->idle > unanswered_ ? std::min(wanted, next->idle - unanswered_) : 0;
    unanswered_ += quiet;
    return quiet;
  }

  int read_key() override {
    while (head() && head()->click) ++position_;  // a click that no one looks for is lost
    const ScriptKey* next = head();
    if (!next || next->end) script_ended();
    dump("");
    ++position_;
    unanswered_ = 0;
    return next->code;
  }

  int mouse_buttons() override {
    const ScriptKey* next = head();
    if (!next || !next->click || !visible(*next)) return 0;
    ++position_;
    unanswered_ = 0;
    return 1;
  }

  void mouse_visible(bool visible) override { mouse_shown_ = visible; }

  void tone(unsigned hz) override {
    silence();
    tone_hz_ = hz;
    tone_start_ = now_ms();
  }

  void silence() override {
    unsigned hz = tone_hz_;
    tone_hz_ = 0;
    if (hz && sound_log_ && std::fprintf(sound_log_, "%lld %u %lld\n", tone_start_, hz, now_ms() - tone_start_) < 0)
      sound_log_failed();
  }

  void delay(unsigned ms) override {
    if (machine.config.on_delay) machine.config.on_delay(ms);
    now_ns_ += ms * 1000000LL;
  }
  std::int64_t seconds() override { return start_seconds_ + now_ns_ / 1000000000; }

  // Each paced key test takes exactly 1/pace of a virtual second; the remainder is carried.
  void paced(long tests, long pace) override {
    long long total = tests * 1000000000LL + paced_remainder_;
    now_ns_ += total / pace;
    paced_remainder_ = total % pace;
  }
  double virtual_seconds() override { return static_cast<double>(now_ns_) / 1e9; }

  // Every output is finished even when one of them fails; then the run's code says so.
  void stop() override {
    bool ok = true;
    try {
      silence();
    } catch (const ProgramExit&) {
      ok = false;
    }
    try {
      dump("-exit");
    } catch (const ProgramExit&) {
      ok = false;
    }
    if (sound_log_) {
      FILE* log = sound_log_;
      sound_log_ = nullptr;
      if (std::fclose(log) != 0) {
        std::fprintf(stderr, "velmorix: cannot write the sound log %s\n", machine.config.sound_log.c_str());
        ok = false;
      }
    }
    if (!ok) program_exit(output_failed_exit_code);
  }

 private:
  long long now_ms() const { return now_ns_ / 1000000; }

  const ScriptKey* head() const {
    const auto& keys = machine.config.keys;
    return position_ < keys.size() ? &keys[position_] : nullptr;
  }

  // A click is an event in time: once due, it waits for the mouse read only while the program
  // shows the mouse; otherwise it passes unseen and the keys behind it come as usual.
  const ScriptKey* pass_unseen_clicks() {
    while (head() && head()->click && !mouse_shown_ && unanswered_ >= head()->idle) {
      ++position_;
      unanswered_ = 0;
    }
    return head();
  }

  [[noreturn]] void script_ended() {
    std::fprintf(stderr, "velmorix: key script ended\n");
    program_exit(3);
  }

  // A key behind <idle N> shows itself only after N tests have answered "no key".
  bool visible(const ScriptKey& key) {
    if (unanswered_ >= key.idle) return true;
    ++unanswered_;
    return false;
  }

  // A dump or a log line asked for and lost ends the run, so that it cannot pass for success.
  void dump(const char* suffix) {
    if (machine.config.dump_dir.empty() || dumps_failed_) return;
    char stem[32];
    std::snprintf(stem, sizeof stem, "%04d%s", ++dumps_, suffix);
    if (dump_screen(machine.config.dump_dir, stem)) return;
    dumps_failed_ = true;
    program_exit(output_failed_exit_code);
  }

  [[noreturn]] void sound_log_failed() {
    std::fprintf(stderr, "velmorix: cannot write the sound log %s\n", machine.config.sound_log.c_str());
    if (sound_log_) std::fclose(sound_log_);
    sound_log_ = nullptr;
    program_exit(output_failed_exit_code);
  }

  std::size_t position_ = 0;
  bool mouse_shown_ = false;
  long unanswered_ = 0;
  std::int64_t start_seconds_ = 0;
  long long now_ns_ = 0;  // the virtual clock
  long long paced_remainder_ = 0;
  unsigned tone_hz_ = 0;
  long long tone_start_ = 0;
  FILE* sound_log_ = nullptr;
  int dumps_ = 0;
  bool dumps_failed_ = false;
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend() { return std::make_unique<Headless>(); }
