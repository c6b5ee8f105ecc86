#pragma once
// The PC speaker through waveOut: a square wave whose loudness ramps up and down, so that tones
// start and stop without a click, in a few short buffers a thread of its own keeps filled.
// Only for the Windows back end.
#include <atomic>
#include <cstdint>
#include <thread>

#include "host/square_wave.h"

class Speaker {
 public:
  bool open();  // false leaves it silent
  void close();
  ~Speaker() { close(); }
  void tone(unsigned hz) { wave_.tone(hz); }  // any thread; 0 is silence

  // The wave, exposed so that it can be examined without a sound device.
  void fill(std::int16_t* samples, int count) { wave_.fill(samples, count, sample_rate); }
  int sample_rate = 44100;

 private:
  void run();

  SquareWave<std::int16_t, double> wave_{0.15 * 32767};  // of full scale: a square wave is loud
  std::atomic<bool> closing_{false};
  void* device_ = nullptr;  // HWAVEOUT
  void* ready_ = nullptr;   // the event waveOut sets when a buffer is done
  std::thread thread_;
};
