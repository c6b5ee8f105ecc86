// The exit picture as an asset, and the exit screen: the picture, the drifting points, the way out.
#include "shell/exit_picture.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fractal/run_flags.h"
#include "graphics/video_state.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "shell/program.h"
#include "tests/support.h"

namespace {

// The asset begins with its palette, three bytes an entry in the order red, green, blue.
const std::uint8_t* palette_entry(int index) { return exit_picture + 3 * index; }
// The pixels follow the palette row by row, one byte each. The row counts from the top of the
// picture, not of the screen; exit_picture_top is the difference between the two.
std::uint8_t picture_pixel(int x, int row) {
  return exit_picture[exit_picture_palette_size + row * exit_picture_width + x];
}

}  // namespace

TEST(ExitPictureAsset, PaletteIsFreeWithBlackAtZeroAndTheDriftColoursExact) {
  // 41728 bytes are 256 palette entries of 3 bytes, 768 in all, and 128 rows of 320 pixels, 40960.
  // A picture of another size stops the build.
  static_assert(sizeof exit_picture == 41728);
  // The three bytes can't be negative, so their sum is 0 just when each of them is.
  EXPECT_EQ(palette_entry(0)[0] + palette_entry(0)[1] + palette_entry(0)[2], 0);
  struct Drift {
    int index, red, green, blue;
  };
  for (const Drift& d : {Drift{7, 61, 61, 49}, Drift{242, 61, 61, 0}, Drift{203, 55, 55, 0}, Drift{196, 61, 57, 0},
                         Drift{227, 61, 55, 0}, Drift{232, 61, 53, 0}, Drift{235, 61, 51, 0}}) {
    const std::uint8_t* p = palette_entry(d.index);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{d.red, d.green, d.blue})) << d.index;
  }
  int blue_zero = 0, smooth_steps = 0;
  for (int i = 0; i < 256; ++i) {
    // The palette goes to the adapter's DAC, which takes six bits for each colour, so 63 is the
    // most a byte may hold.
    for (int c = 0; c < 3; ++c) EXPECT_LE(palette_entry(i)[c], 63) << i;
    blue_zero += palette_entry(i)[2] == 0;
    // Entry 0 has no entry before it to compare with.
    if (i == 0) continue;
    int step = 0;
    for (int c = 0; c < 3; ++c) step += std::abs(palette_entry(i)[c] - palette_entry(i - 1)[c]);
    // A step adds up the changes in red, green and blue. From (10, 20, 0) to (12, 23, 0) it is 5
    // and counts as smooth; fewer than 20 of the 255 steps may be.
    smooth_steps += step <= 6;
  }
  EXPECT_GE(blue_zero, 240) << "blue nearly always 0";
  EXPECT_LT(smooth_steps, 20) << "neighbouring entries are not the steps of a ramp";
}

TEST(ExitPictureAsset, LandscapeUnderABlackSkyInRedOrangeYellowAndGreen) {
  long black = 0, land = 0;
  long kinds[4] = {};  // red, orange, yellow, green
  int highest = exit_picture_height, lowest = 0;
  for (int x = 0; x < exit_picture_width; ++x) {
    int first_land = 0;
    while (first_land < exit_picture_height && picture_pixel(x, first_land) == 0) ++first_land;
    // The first land row is found by going down the column past index 0. In a column without land
    // it would equal the picture's height, and the check on the lowest edge further down would
    // then fail.
    highest = std::min(highest, first_land);
    lowest = std::max(lowest, first_land);
    black += first_land;
    for (int row = first_land; row < exit_picture_height; ++row) {
      const std::uint8_t* p = palette_entry(picture_pixel(x, row));
      // Black below the edge would not be counted in black, so the sky's share holds only if the
      // land has no holes.
      ASSERT_NE(picture_pixel(x, row), 0) << "sky only above the land: " << x << "," << row;
      double red = p[0], green = p[1];
      ++land;
      // The kind comes from green in proportion to red. With red 60, a green below 21 is red and
      // one below 45 orange, and from 45 up it is yellow. With red 30 and green 50, red is less
      // than 37.5, so the pixel is green.
      ++kinds[green < 0.35 * red ? 0 : green < 0.75 * red ? 1 : red >= 0.75 * green ? 2 : 3];
    }
  }
  // Allows a share from about 0.073 to 0.093.
  EXPECT_NEAR(double(black) / (black + land), 1.0 / 12, 0.01) << "about one pixel in twelve is black";
  EXPECT_GT(lowest - highest, 10) << "an uneven upper edge";
  EXPECT_LT(lowest, exit_picture_height / 2);
  // Each kind must cover more than a fiftieth of the land, so a few stray pixels are not enough.
  for (int k = 0; k < 4; ++k) EXPECT_GT(kinds[k], land / 50) << "colour kind " << k;
  // Picture row 16 is screen row 88, where point 33 drifts. It is shown in front of these gaps, so
  // they have to be sky right through.
  for (int x = 148; x <= 170; ++x) EXPECT_EQ(picture_pixel(x, 16), 0) << x;
  for (int x = 301; x <= 319; ++x) EXPECT_EQ(picture_pixel(x, 16), 0) << x;
}

namespace {

using Frame = std::vector<std::uint8_t>;  // the 320 x 200 screen
std::vector<Frame> frames;
std::vector<unsigned> frame_pauses;
std::vector<int> frame_palette;

// As the on_delay hook this runs when the animation pauses, with a frame complete on the screen,
// and copies all 64000 pixels. The palette is read back once, at the first frame.
void note_frame(unsigned ms) {
  frames.emplace_back(video_memory(), video_memory() + 320 * 200);
  frame_pauses.push_back(ms);
  if (frame_palette.empty())
    for (int i = 0; i < 256; ++i) {
      std::uint8_t r, g, b;
      dac_read(static_cast<std::uint8_t>(i), r, g, b);
      frame_palette.insert(frame_palette.end(), {r, g, b});
    }
}

constexpr long clock_start = 1700000000;

// exit_program with these keys; returns the exit code.
int run_exit_program(const std::string& keys, bool automatic = false) {
  // The records are shared by the tests in this file, so frames of an earlier run would otherwise
  // be counted with this one's.
  frames.clear();
  frame_pauses.clear();
  frame_palette.clear();
  PlatformConfig config = with_keys(keys);
  config.on_delay = note_frame;
  // The points take their colours from a generator seeded with the clock. A fixed clock makes them
  // the ones that point_colours works out again.
  config.clock_start = clock_start;
  power_on(config);
  automatic_mode = automatic;
  try {
    exit_program();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return -1;
}

// The colours the points get from the generator seeded with the clock.
std::vector<std::uint8_t> point_colours() {
  // Just the low 16 bits of the clock reach the generator: 1700000000 gives the seed 61696.
  rand_seed(static_cast<std::uint16_t>(clock_start));
  std::vector<std::uint8_t> colours;
  // Scales a random number below 32768 to an index from 0 to 6; 16384 gives 3. One number is drawn
  // for each point in the order of the points, so an extra draw or another order would change the
  // colours that follow.
  for (int i = 0; i < drift_point_count; ++i) colours.push_back(drift_colours[(7 * rand_next()) / 32768]);
  return colours;
}

// What frame k shows: the picture under a black sky and every point k columns on.
Frame expected_frame(int k, const std::vector<std::uint8_t>& colours) {
  // The layers go on in order: black, then the picture, then the points. Where two points meet,
  // the later one in the list is seen.
  Frame frame(320 * 200, 0);
  for (int row = 0; row < exit_picture_height; ++row)
    for (int x = 0; x < 320; ++x) frame[(exit_picture_top + row) * 320 + x] = picture_pixel(x, row);
  for (int i = 0; i < drift_point_count; ++i) {
    int x = (drift_starts[i].x + k) % 320;
    // Points from 33 on are left out wherever the land would be behind them. Those before 33 are
    // shown at every column.
    if (i >= 33 && !in_sky_gap(static_cast<std::int16_t>(x))) continue;
    frame[drift_starts[i].y * 320 + x] = colours[i];
  }
  return frame;
}

}  // namespace

TEST(ExitProgram, ThePictureWithItsPointsFrameByFrameUntilAKey) {
  ASSERT_EQ(run_exit_program("<idle 330>q"), 0);
  EXPECT_TRUE(script_used_up()) << "the key is consumed";
  // A frame is drawn before each key test, so 330 tests without a key and the one that finds q
  // make 331.
  ASSERT_EQ(frames.size(), 331u) << "one frame for each key test";
  EXPECT_EQ(frame_pauses, std::vector<unsigned>(331, 50));
  EXPECT_TRUE(std::equal(frame_palette.begin(), frame_palette.end(), exit_picture)) << "the picture's palette";
  std::vector<std::uint8_t> colours = point_colours();
  // The first frame on record is k = 1, because the points have moved on one column before the
  // first pause.
  for (int k = 1; k <= 331; ++k) ASSERT_TRUE(frames[k - 1] == expected_frame(k, colours)) << "frame " << k;
  EXPECT_TRUE(frames[319] == expected_frame(0, colours)) << "after 320 frames every point is back at its start";

  // Point 33 from x = 156: shown up to 170, gone from 171, back at 301.
  struct Sighting {
    int frame, x;
    bool shown;
  };
  // The columns are 156 plus the frame number, modulo 320: frame 14 gives 170, frame 145 gives
  // 301, and frame 164 gives 320, which wraps to 0.
  for (const Sighting& s : {Sighting{14, 170, true}, Sighting{15, 171, false}, Sighting{144, 300, false},
                            Sighting{145, 301, true}, Sighting{163, 319, true}, Sighting{164, 0, false}}) {
    std::uint8_t at = frames[s.frame - 1][88 * 320 + s.x];
    // While the point is hidden, the picture's own pixel must be there, so leaving the point out
    // must not damage the land.
    EXPECT_EQ(at, s.shown ? colours[33] : picture_pixel(s.x, 16)) << "frame " << s.frame << ", x " << s.x;
  }
  // Once both have passed, row 88 is black again in both gaps.
  for (int x = 0; x < 320; ++x) {
    if (!in_sky_gap(static_cast<std::int16_t>(x))) continue;
    EXPECT_EQ(frames[199][88 * 320 + x], 0) << x;
  }
}

TEST(ExitProgram, LeavesInTextModeGreyOnBlackWithTheNormalCursor) {
  struct Case {
    const char* name;
    std::string keys;
    bool automatic;
    std::size_t frames;
  };
  // A key that is waiting at the start still gets one frame, as the drawing precedes the test.
  // Four idle tests and F1 make five.
  const Case cases[] = {
      {"interactive, a key at once", "x", false, 1},
      {"interactive, an extended key", "<idle 4><F1>", false, 5},
      {"automatic: no picture", "", true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_exit_program(c.keys, c.automatic), 0) << c.name;
    EXPECT_EQ(frames.size(), c.frames) << c.name;
    EXPECT_EQ(adapter_mode(), 3) << c.name;
    EXPECT_EQ(machine.attribute, 0x07) << c.name;
    EXPECT_EQ(machine.cursor_shape, CursorShape::Normal) << c.name;
    // An extended key such as F1 arrives as two codes. Reading just the first would leave the
    // second behind for whatever asks for a key next.
    EXPECT_TRUE(script_used_up()) << c.name << ": the whole key is taken";
    platform_stop();
  }
}

TEST(ExitAnimation, ReturnsTheKeyThatEndedIt) {
  power_on(with_keys("<idle 2>q"));
  // The animation is called directly here and not through exit_program, so the test sets the 320 x
  // 200 mode itself.
  set_video_mode(0x13);
  EXPECT_EQ(exit_animation(), 'q');
  platform_stop();
}
