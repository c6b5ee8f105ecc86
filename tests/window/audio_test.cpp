// The window's speaker: a square wave of moderate loudness that fades in and out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "window/audio.h"

namespace {

// The speaker keeps its state between calls, so successive calls give consecutive stretches of one
// wave.
std::vector<float> samples(Speaker& speaker, int count) {
  std::vector<float> out(count);
  speaker.fill(out.data(), count);
  return out;
}

class WindowSpeaker : public ::testing::Test {
 protected:
  // At this rate 4800 samples last 100 ms, and one period of 1000 Hz takes 48.
  void SetUp() override { speaker.sample_rate = 48000; }
  Speaker speaker;
};

TEST_F(WindowSpeaker, IsSilentUntilAToneStarts) {
  for (float s : samples(speaker, 1000)) ASSERT_EQ(s, 0.0f);
}

TEST_F(WindowSpeaker, AToneRisesWithoutAJumpToASquareWaveOfItsPitch) {
  speaker.tone(1000);
  std::vector<float> wave = samples(speaker, 4800);
  float peak = 0;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    peak = std::max(peak, std::fabs(wave[i]));
    if (i > 0) {
      // Magnitudes are compared because a square wave's change of sign is a full jump by nature;
      // only its loudness has to move in small steps.
      ASSERT_LE(std::fabs(std::fabs(wave[i]) - std::fabs(wave[i - 1])), 0.01f) << "a click at " << i;
    }
  }
  EXPECT_LT(std::fabs(wave[0]), 0.01f);
  EXPECT_GT(peak, 0.05f);
  EXPECT_LE(peak, 0.25f) << "moderate loudness";
  // Once up, 24 samples high and 24 low at 1000 Hz.
  int changes = 0;
  // The first 2400 samples are left to the fade-in. The other 2400 hold 50 periods with two sign
  // changes each, hence about 100.
  for (std::size_t i = 2400; i < wave.size(); ++i) changes += (wave[i] > 0) != (wave[i - 1] > 0);
  EXPECT_NEAR(changes, 100, 2);
  EXPECT_FLOAT_EQ(std::fabs(wave[3000]), peak);
}

TEST_F(WindowSpeaker, SilenceFadesTheToneOutAndStaysSilent) {
  speaker.tone(440);
  // The samples are thrown away; this only brings the tone to full loudness before it is silenced.
  samples(speaker, 4800);
  speaker.tone(0);
  std::vector<float> tail = samples(speaker, 4800);
  EXPECT_GT(std::fabs(tail[0]), 0.05f) << "no sudden stop";
  for (std::size_t i = 1; i < tail.size(); ++i) ASSERT_LE(std::fabs(tail[i]), std::fabs(tail[i - 1])) << i;
  EXPECT_EQ(tail.back(), 0.0f);
}

TEST_F(WindowSpeaker, ANewPitchFollowsAtOnceAtFullLoudness) {
  speaker.tone(440);
  std::vector<float> before = samples(speaker, 4800);
  speaker.tone(2000);
  std::vector<float> after = samples(speaker, 480);
  // The loudness carries over from the old pitch, without a new fade-in.
  EXPECT_FLOAT_EQ(std::fabs(after[0]), std::fabs(before.back()));
  int changes = 0;
  for (std::size_t i = 1; i < after.size(); ++i) changes += (after[i] > 0) != (after[i - 1] > 0);
  EXPECT_NEAR(changes, 40, 2);  // 2000 Hz over 10 ms
}

}  // namespace
