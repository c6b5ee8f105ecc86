// The speaker's wave, sample by sample: a ramp of 4 ms up to full loudness, a square of the
// tone's pitch, and at silence a ramp down at the last pitch.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/square_wave.h"

namespace {

// At 48000 samples a second and 1000 Hz, a period is 48 samples and the ramp 192 steps of 1/192.
TEST(SquareWave, RampsUpAsASquareOfItsPitchAndDownAtTheLastPitch) {
  SquareWave<double, double> wave(1.0);
  std::vector<double> s(400);
  wave.fill(s.data(), 10, 48000);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(s[i], 0.0) << "silent before a tone";
  wave.tone(1000);
  wave.fill(s.data(), 400, 48000);
  struct Case { int index; double steps; };  // sample index, its value in steps of 1/192
  const Case up[] = {{0, 1}, {22, 23}, {25, -26}, {47, -48}, {49, 50}, {190, -191}, {191, -192}, {193, 192}, {399, 192}};
  for (const Case& c : up) EXPECT_NEAR(s[c.index], c.steps / 192, 1e-9) << "sample " << c.index;
  wave.tone(0);
  wave.fill(s.data(), 200, 48000);
  // The phase goes on where it stood, a third into a period.
  const Case down[] = {{0, 191}, {10, -181}, {20, -171}, {190, 1}, {191, 0}, {199, 0}};
  for (const Case& c : down) EXPECT_NEAR(s[c.index], c.steps / 192, 1e-9) << "sample " << c.index << " after silence";
}

// The Windows speaker's 16-bit samples are the level cut toward zero: 441 Hz is 100 samples at
// 44100 a second, the ramp 176.4 steps.
TEST(SquareWave, SixteenBitSamplesAreTheLevelCutTowardZero) {
  SquareWave<std::int16_t, double> wave(0.15 * 32767);
  wave.tone(441);
  std::int16_t s[300];
  wave.fill(s, 300, 44100);
  const double step = 0.15 * 32767 / (0.004 * 44100);
  EXPECT_EQ(s[0], static_cast<std::int16_t>(step));
  EXPECT_EQ(s[40], static_cast<std::int16_t>(41 * step));
  EXPECT_EQ(s[60], static_cast<std::int16_t>(-61 * step));
  EXPECT_EQ(s[225], 4915);
  EXPECT_EQ(s[275], -4915);
}

}  // namespace
