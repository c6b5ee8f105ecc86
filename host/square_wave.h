#pragma once
// The PC speaker as a host's sound device plays it: a square wave whose loudness ramps up and
// down, so that tones start and stop without a click. The pitch is set from any thread; the
// samples are made on the sound device's own.
#include <atomic>

// `Level` is the type the level is kept in, `Sample` what the device takes; `loudness` is full
// scale for the tone, in samples.
template <typename Sample, typename Level>
class SquareWave {
 public:
  explicit SquareWave(Level loudness) : loudness_(loudness) {}
  void tone(unsigned hz) { target_hz_.store(hz, std::memory_order_relaxed); }  // 0 is silence

  // While a tone is wanted the level rises to full; at silence it falls, the wave going on at
  // the last pitch until it is quiet.
  void fill(Sample* samples, int count, int sample_rate) {
    unsigned target = target_hz_.load(std::memory_order_relaxed);
    if (target != 0) hz_ = target;
    Level goal = target != 0 ? loudness_ : Level(0);
    Level step = static_cast<Level>(loudness_ / (ramp_seconds * sample_rate));
    double advance = static_cast<double>(hz_) / sample_rate;
    for (int i = 0; i < count; ++i) {
      if (level_ < goal) level_ = level_ + step < goal ? level_ + step : goal;
      if (level_ > goal) level_ = level_ - step > goal ? level_ - step : goal;
      samples[i] = static_cast<Sample>(phase_ < 0.5 ? level_ : -level_);
      phase_ += advance;
      if (phase_ >= 1.0) phase_ -= static_cast<long>(phase_);
    }
  }

 private:
  static constexpr double ramp_seconds = 0.004;
  const Level loudness_;
  std::atomic<unsigned> target_hz_{0};
  // The sound thread's own.
  unsigned hz_ = 0;
  double phase_ = 0.0;
  Level level_ = 0;
};
