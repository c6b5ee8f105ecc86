#pragma once
// The PC speaker through waveOut: a square wave whose loudness ramps up and down, so that tones
// start and stop without a click, in a few short buffers a thread of its own keeps filled.
// Only for the Windows back end.
#include <atomic>
#include <cstdint>
#include <thread>

class Speaker {
 public:
  bool open();  // false leaves it silent
  void close();
  void tone(unsigned hz) { target_hz_.store(hz, std::memory_order_relaxed); }  // any thread; 0 is silence

  // The wave, exposed so that it can be examined without a sound device.
  void fill(std::int16_t* samples, int count);
  int sample_rate = 44100;

 private:
  void run();

  std::atomic<unsigned> target_hz_{0};
  std::atomic<bool> closing_{false};
  void* device_ = nullptr;  // HWAVEOUT
  void* ready_ = nullptr;   // the event waveOut sets when a buffer is done
  std::thread thread_;
  // The filling thread's own state.
  unsigned hz_ = 0;
  double phase_ = 0.0;
  double level_ = 0.0;
};
