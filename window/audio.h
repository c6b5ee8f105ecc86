#pragma once
// The PC speaker through SDL audio: a square wave whose loudness ramps up and down, so that
// tones start and stop without a click. Only for the window back end.
#include <atomic>
#include <cstdint>

class Speaker {
 public:
  bool open();           // on the window's thread, after SDL is up; false leaves it silent
  void close();
  void tone(unsigned hz) { target_hz_.store(hz, std::memory_order_relaxed); }  // any thread; 0 is silence

  // The callback's work, exposed so that the wave can be examined without a sound device.
  void fill(float* samples, int count);
  int sample_rate = 48000;

 private:
  std::atomic<unsigned> target_hz_{0};
  std::uint32_t device_ = 0;
  // The callback's own state.
  unsigned hz_ = 0;
  double phase_ = 0.0;
  float level_ = 0.0f;
};
