#pragma once
// The PC speaker through SDL audio: a square wave whose loudness ramps up and down, so that
// tones start and stop without a click. Only for the window back end.
#include <cstdint>

#include "host/square_wave.h"

class Speaker {
 public:
  bool open();           // on the window's thread, after SDL is up; false leaves it silent
  void close();
  void tone(unsigned hz) { wave_.tone(hz); }  // any thread; 0 is silence

  // The callback's work, exposed so that the wave can be examined without a sound device.
  void fill(float* samples, int count) { wave_.fill(samples, count, sample_rate); }
  int sample_rate = 48000;

 private:
  SquareWave<float, float> wave_{0.15f};  // of full scale: a square wave is loud
  std::uint32_t device_ = 0;
};
