// The headless back end: no window, no sound, virtual time, scripted keys.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/backend.h"
#include "platform/dump.h"
#include "platform/machine.h"
#include "platform/program.h"

namespace {

class Headless final : public Backend {
 public:
  Headless() {
    const PlatformConfig& config = machine.config;
    start_seconds_ = config.clock_start >= 0 ? config.clock_start : static_cast<long>(std::time(nullptr));
    if (!config.sound_log.empty()) {
      sound_log_ = std::fopen(config.sound_log.c_str(), "w");
      if (!sound_log_) std::fprintf(stderr, "velmorix: cannot write the sound log %s\n", config.sound_log.c_str());
    }
  }

  bool key_waiting() override {
    const ScriptKey* next = head();
    if (!next || next->click) return false;
    return visible(*next);
  }

  // Only a key behind <idle N> is ever counted; until it shows, every test says no.
  long quiet_tests(long wanted) override {
    const ScriptKey* next = head();
    if (!next || next->click) return wanted;
    long quiet = next->idle > unanswered_ ? std::min(wanted, next->idle - unanswered_) : 0;
    unanswered_ += quiet;
    return quiet;
  }

  int read_key() override {
    while (head() && head()->click) ++position_;  // a click that no one looks for is lost
    const ScriptKey* next = head();
    if (!next) {
      std::fprintf(stderr, "velmorix: key script ended\n");
      program_exit(3);
    }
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

  void mouse_visible(bool) override {}

  void tone(unsigned hz) override {
    silence();
    tone_hz_ = hz;
    tone_start_ = now_ms();
  }

  void silence() override {
    if (tone_hz_ && sound_log_) std::fprintf(sound_log_, "%lld %u %lld\n", tone_start_, tone_hz_, now_ms() - tone_start_);
    tone_hz_ = 0;
  }

  void delay(unsigned ms) override {
    if (machine.config.on_delay) machine.config.on_delay(ms);
    now_ns_ += ms * 1000000LL;
  }
  long seconds() override { return start_seconds_ + static_cast<long>(now_ns_ / 1000000000); }

  // Each paced key test takes exactly 1/pace of a virtual second; the remainder is carried.
  void paced(long tests, long pace) override {
    long long total = tests * 1000000000LL + paced_remainder_;
    now_ns_ += total / pace;
    paced_remainder_ = total % pace;
  }
  double virtual_seconds() override { return static_cast<double>(now_ns_) / 1e9; }

  void stop() override {
    silence();
    dump("-exit");
    if (sound_log_) std::fclose(sound_log_);
    sound_log_ = nullptr;
  }

 private:
  long long now_ms() const { return now_ns_ / 1000000; }

  const ScriptKey* head() const {
    const auto& keys = machine.config.keys;
    return position_ < keys.size() ? &keys[position_] : nullptr;
  }

  // A key behind <idle N> shows itself only after N tests have answered "no key".
  bool visible(const ScriptKey& key) {
    if (unanswered_ >= key.idle) return true;
    ++unanswered_;
    return false;
  }

  void dump(const char* suffix) {
    if (machine.config.dump_dir.empty()) return;
    char stem[32];
    std::snprintf(stem, sizeof stem, "%04d%s", ++dumps_, suffix);
    dump_screen(machine.config.dump_dir, stem);
  }

  std::size_t position_ = 0;
  long unanswered_ = 0;
  long start_seconds_ = 0;
  long long now_ns_ = 0;  // the virtual clock
  long long paced_remainder_ = 0;
  unsigned tone_hz_ = 0;
  long long tone_start_ = 0;
  FILE* sound_log_ = nullptr;
  int dumps_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend() { return std::make_unique<Headless>(); }
