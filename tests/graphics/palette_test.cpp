// The colour tables of the pictures, and the adapter's own palette beneath them.
#include "graphics/palette.h"

#include <array>

#include "graphics/video_state.h"
#include "platform/video.h"
#include "tests/support.h"

namespace {

using Rgb = std::array<int, 3>;

// The adapter holds 6 bits for each part of a colour, so 63 is full intensity in the tables below.
Rgb entry(int index) {
  std::uint8_t r, g, b;
  dac_read(static_cast<std::uint8_t>(index), r, g, b);
  return {r, g, b};
}

}  // namespace

using PaletteTest = HeadlessPc;

TEST_F(PaletteTest, RampEndsOnBothBackgrounds) {
  struct Case {
    std::int16_t scheme, background;
    Rgb e1, e5, e32, e33, e70, e75;
  };
  // In the blue scheme on black, blue climbs from 32 at entry 1 to 63 at entry 32, then green
  // counts from 1 at entry 33 to 43 at entry 75. In the grey rows the three parts add up to the
  // index plus 93 on black, or plus 3 on light grey.
  const Case cases[] = {
      {Blue, Black, {0, 0, 32}, {0, 0, 36}, {0, 0, 63}, {0, 1, 63}, {0, 38, 63}, {0, 43, 63}},
      {Blue, LightGrey, {0, 0, 27}, {0, 0, 31}, {0, 0, 58}, {0, 1, 58}, {0, 38, 58}, {0, 43, 58}},
      {Grey, Black, {32, 31, 31}, {33, 33, 32}, {42, 42, 41}, {42, 42, 42}, {55, 54, 54}, {56, 56, 56}},
      {Grey, LightGrey, {2, 1, 1}, {3, 3, 2}, {12, 12, 11}, {12, 12, 12}, {25, 24, 24}, {26, 26, 26}},
      {RedYellow, Black, {32, 0, 10}, {36, 0, 10}, {63, 0, 10}, {63, 1, 10}, {63, 38, 10}, {63, 43, 10}},
      {RedYellow, LightGrey, {32, 0, 15}, {36, 0, 15}, {63, 0, 15}, {63, 1, 15}, {63, 38, 15}, {63, 43, 15}},
  };
  for (const Case& c : cases) {
    // The mode change reloads the default palette, so entries 0 and 83 cannot hold leftovers of
    // the case before.
    set_video_mode(0x13);
    load_palette(c.scheme, c.background);
    SCOPED_TRACE(testing::Message() << "scheme " << c.scheme << " on " << c.background);
    EXPECT_EQ(entry(1), c.e1);
    EXPECT_EQ(entry(5), c.e5);
    EXPECT_EQ(entry(32), c.e32);
    EXPECT_EQ(entry(33), c.e33);
    EXPECT_EQ(entry(70), c.e70);
    EXPECT_EQ(entry(75), c.e75);
    EXPECT_EQ(entry(76), (Rgb{50, 50, 55})) << "the grey is written on black too";
    EXPECT_EQ(entry(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(entry(83), (Rgb{58, 45, 63})) << "entries past 76 keep the adapter's palette";
  }
}

TEST_F(PaletteTest, LyapunovScaleCoversAllEntries) {
  set_video_mode(0x13);
  load_palette(LyapunovMap, Black);
  // Four ramps of 64 entries: red up, green up, red down, green down. Entry 215 lies in the last
  // one, with green 255 - 215 = 40. Entry 76 follows its ramp here instead of holding the grey.
  const std::pair<int, Rgb> expected[] = {
      {0, {0, 0, 0}},     {63, {63, 0, 0}},   {64, {63, 0, 0}},   {76, {63, 12, 0}},  {83, {63, 19, 0}},
      {127, {63, 63, 0}}, {128, {63, 63, 0}}, {191, {0, 63, 0}},  {192, {0, 63, 0}},  {215, {0, 40, 0}},
      {230, {0, 25, 0}},  {255, {0, 0, 0}},
  };
  for (const auto& [index, rgb] : expected) EXPECT_EQ(entry(index), rgb) << "entry " << index;
}

TEST_F(PaletteTest, UnknownSchemeWritesOnlyTheGrey) {
  set_video_mode(0x13);
  load_palette(0, Black);
  // Entry 1 keeps the default blue of the mode change, since scheme 0 writes no ramp over it.
  EXPECT_EQ(entry(1), (Rgb{0, 0, 42}));
  EXPECT_EQ(entry(76), (Rgb{50, 50, 55}));
}

// The standard 256-colour palette that every mode change loads.
TEST_F(PaletteTest, ModeChangeLoadsTheVgaDefaultPalette) {
  // Entries 32, 56 and 80 start rings of 24 hues, each paler than the last; 104 starts the darker
  // ones.
  const std::pair<int, Rgb> expected[] = {
      {0, {0, 0, 0}},      {1, {0, 0, 42}},     {6, {42, 21, 0}},    {7, {42, 42, 42}},  {8, {21, 21, 21}},
      {15, {63, 63, 63}},  {16, {0, 0, 0}},     {23, {24, 24, 24}},  {31, {63, 63, 63}}, {32, {0, 0, 63}},
      {36, {63, 0, 63}},   {40, {63, 0, 0}},    {44, {63, 63, 0}},   {48, {0, 63, 0}},   {52, {0, 63, 63}},
      {55, {0, 16, 63}},   {56, {31, 31, 63}},  {80, {45, 45, 63}},  {104, {0, 0, 28}},  {128, {14, 14, 28}},
      {176, {0, 0, 16}},   {200, {8, 8, 16}},   {247, {11, 12, 16}}, {248, {0, 0, 0}},   {255, {0, 0, 0}},
  };
  // Overwrites the default first: entry 1 holds {0, 0, 32} until the mode change brings back {0,
  // 0, 42}.
  load_palette(Blue, Black);
  set_video_mode(0x13);
  for (const auto& [index, rgb] : expected) EXPECT_EQ(entry(index), rgb) << "entry " << index;
}

// A poster's colour table is the one the adapter is given, and giving it touches no adapter.
TEST_F(PaletteTest, PicturePaletteIsTheLoadedOneAndLeavesTheDacAlone) {
  const std::int16_t schemes[] = {Blue, Grey, RedYellow, LyapunovMap, 0};
  for (std::int16_t scheme : schemes)
    for (std::int16_t background : {Black, LightGrey}) {
      SCOPED_TRACE(testing::Message() << "scheme " << scheme << " on " << background);
      set_video_mode(0x13);
      std::array<Rgb, 256> before;
      for (int i = 0; i < 256; ++i) before[i] = entry(i);
      // Starts unset, so picture_palette has to fill all 256 entries, including those that
      // load_palette leaves at the adapter's default, such as 83 in the blue scheme.
      std::uint8_t table[256][3];
      picture_palette(scheme, background, table);
      for (int i = 0; i < 256; ++i) ASSERT_EQ(entry(i), before[i]) << "the DAC untouched, entry " << i;
      // Comes after the check for an untouched DAC, since this call does change it.
      load_palette(scheme, background);
      for (int i = 0; i < 256; ++i) ASSERT_EQ(entry(i), (Rgb{table[i][0], table[i][1], table[i][2]})) << "entry " << i;
    }
}
