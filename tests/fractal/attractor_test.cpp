// The renderer's counter rules and the colour accumulation.
#include "fractal/attractor.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fractal/image_parameters.h"
#include "fractal/run_flags.h"
#include "graphics/palette.h"
#include "graphics/video_state.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/video.h"
#include "tests/support.h"

namespace {

// Standard with a = b = 0 sends every point to (0, 0): pass 1 plots the start point,
// every later pass the origin, which this window puts at pixel (160, 100) of mode 13h.
void origin_orbit(std::int16_t background) {
  image.formula = Standard;
  image.a = image.b = 0;
  image.c = image.d = 1;
  image.x0 = image.y0 = 0.5;
  image.xmin = -1;
  image.xmax = 1;
  image.ymin = -1;
  image.ymax = 1;
  image.background = background;
  set_video_mode(0x13);
  load_palette(Blue, background);
}

// Outside the top-left 144 x 16 corner, where an interactive picture's save prompt stays.
int pixels_not(std::uint8_t background) {
  int count = 0;
  for (int i = 0; i < 320 * 200; ++i) count += (i % 320 >= 144 || i >= 16 * 320) && video_memory()[i] != background;
  return count;
}

// Renders with the first key visible to the key test after `idle` unanswered tests.
void render_with_key_after(long idle, bool automatic, std::int16_t background = Black) {
  // Interactive mode waits for one more key once the picture has stopped.
  power_on(with_keys("<idle " + std::to_string(idle) + ">x" + (automatic ? "" : "<idle 1000000>y")));
  automatic_mode = automatic;
  origin_orbit(background);
  render_attractor();
}

}  // namespace

class AttractorTest : public ::testing::Test {
 protected:
  void TearDown() override { platform_stop(); }
};

TEST_F(AttractorTest, AutomaticPictureEndsAfter249899Steps) {
  // One key test per pass, then one more while draining: with 249,900 answered "no"
  // the limit ends the picture and the key stays unread...
  render_with_key_after(249900, true);
  EXPECT_TRUE(kb_hit());
  platform_stop();
  // ...and with one fewer the draining test finds it and reads it, using up the script.
  render_with_key_after(249899, true);
  EXPECT_THROW(kb_hit(), ProgramExit);
}

TEST_F(AttractorTest, FirstPlottedPassByMode) {
  struct Case {
    bool automatic;
    long idle;  // the key is found by test idle + 1
    int changed;
  };
  const Case cases[] = {
      {false, 0, 0},   // a key at once leaves only the background
      {false, 197, 0}, // pass 198 is the last that plots nothing
      {false, 198, 1}, // pass 199 plots the origin
      {true, 98, 0},   // automatic mode plots from pass 100 on
      {true, 99, 1},
  };
  for (const Case& c : cases) {
    render_with_key_after(c.idle, c.automatic);
    EXPECT_EQ(pixels_not(Black), c.changed) << (c.automatic ? "automatic" : "interactive") << ", key at test "
                                            << c.idle + 1;
    if (c.changed) {
      EXPECT_EQ(video_memory()[100 * 320 + 160], 5);
    }
    platform_stop();
  }
}

TEST_F(AttractorTest, ManyHitsSaturateTheRampOnBothBackgrounds) {
  render_with_key_after(5000, false, Black);
  EXPECT_EQ(video_memory()[100 * 320 + 160], 75);
  EXPECT_EQ(video_memory()[199 * 320], Black);
  platform_stop();
  render_with_key_after(5000, false, LightGrey);
  EXPECT_EQ(video_memory()[100 * 320 + 160], 1);
  EXPECT_EQ(video_memory()[199 * 320], LightGrey);
}

TEST_F(AttractorTest, AccumulationTable) {
  struct Case {
    std::int16_t background;
    std::uint8_t before, after;
  };
  const Case cases[] = {
      {Black, 0, 5},      {Black, 4, 5},      {Black, 5, 6},      {Black, 74, 75},   {Black, 75, 75},
      {Black, 200, 200},  {LightGrey, 76, 70}, {LightGrey, 255, 70}, {LightGrey, 71, 70}, {LightGrey, 70, 69},
      {LightGrey, 2, 1},  {LightGrey, 1, 1},  {LightGrey, 0, 0},  {3, 40, 40},
  };
  power_on();
  PlatformConfig banked;
  for (std::int16_t mode : {std::int16_t{0x13}, std::int16_t{0x101}}) {
    power_on(banked);
    ASSERT_EQ(detect_vesa(), 1);
    set_video_mode(mode);
    for (const Case& c : cases) {
      image.background = c.background;
      put_pixel(300, 150, c.before);
      accumulate_pixel(300, 150);
      EXPECT_EQ(get_pixel(300, 150), c.after) << "background " << c.background << ", from " << int(c.before);
    }
    platform_stop();
  }
}

TEST_F(AttractorTest, AutomaticEscEndsTheProgramInTextMode) {
  power_on(with_keys("x<Esc>"));
  automatic_mode = 1;
  origin_orbit(Black);
  try {
    render_attractor();
    FAIL() << "Esc must end the program";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_EQ(adapter_mode(), 3);
}

TEST_F(AttractorTest, AutomaticBackspaceShowsTheSummaryOtherKeysReturn) {
  static int summaries;
  summaries = 0;
  for (const char* keys : {"<Backspace>", "x", "<Esc>x"}) {
    power_on(with_keys(keys));
    automatic_mode = 1;
    attractor_hooks.show_parameters = [] { ++summaries; };
    origin_orbit(Black);
    render_attractor();
    platform_stop();
  }
  EXPECT_EQ(summaries, 1);
}

TEST_F(AttractorTest, PictureEqualsAPlainLoopOverTheSameOrbitInEveryWindowLayout) {
  struct Case {
    std::int16_t mode;
    int window_kb, granularity_kb;
    std::int16_t background;
    long idle;
  };
  const Case cases[] = {
      {0x13, 64, 64, Black, 200000}, {0x101, 64, 64, Black, 260000}, {0x101, 4, 4, LightGrey, 200000},
      {0x101, 64, 16, Black, 255},   {0x103, 16, 4, Black, 257},
  };
  for (const Case& c : cases) {
    PlatformConfig config = with_keys("<idle " + std::to_string(c.idle) + ">x");
    config.window_kb = c.window_kb;
    config.granularity_kb = c.granularity_kb;
    power_on(config);
    ASSERT_EQ(detect_vesa(), 1);
    automatic_mode = 1;
    image.formula = Standard;
    image.a = -2.570031;
    image.b = -1.395348;
    image.c = 1.039303;
    image.d = 1.214590;
    image.x0 = image.y0 = 0.1;
    image.xmin = -2.3;
    image.xmax = 2.3;
    image.ymin = -2.3;
    image.ymax = 2.3;
    image.background = c.background;
    set_video_mode(c.mode);
    render_attractor();

    // The key is found by test idle + 1, unless the limit comes first; plotting starts at pass 100.
    const long passes = std::min<long>(c.idle + 1, automatic_limit - 101);
    const int width = video.width, height = video.height;
    std::vector<std::uint8_t> expected(std::size_t(width) * height, static_cast<std::uint8_t>(c.background));
    const double sx = width / (image.xmax - image.xmin), sy = height / (image.ymax - image.ymin);
    double x = image.x0, y = image.y0;
    for (long pass = 1; pass <= passes; ++pass) {
      Point next = formula_step(Standard, image.a, image.b, image.c, image.d, x, y);
      double tx = (x - image.xmin) * sx, ty = (y - image.ymin) * sy;
      if (pass >= 100 && tx > -1 && tx < width && ty > -1 && ty < height) {
        std::uint8_t& v = expected[std::size_t(int(ty)) * width + int(tx)];
        v = next_shade(c.background, v);
      }
      x = next.x;
      y = next.y;
    }
    SCOPED_TRACE(testing::Message() << std::hex << c.mode << std::dec << " window " << c.window_kb << " KB, key at "
                                    << passes);
    EXPECT_EQ(std::memcmp(video_memory(), expected.data(), expected.size()), 0);
    platform_stop();
  }
}
