// Automatic mode end to end, through the velmorix binary, headless.
#include <filesystem>

#include "tests/support.h"

namespace {

// The ramp entries 1 to 75 of each scheme on black, as the dump scales them to 8 bits.
int scale(int six_bits) { return (six_bits << 2) | (six_bits >> 4); }
bool palette_is_scheme(const IndexedPng& png, int scheme) {
  for (int i = 1; i <= 75; ++i) {
    int r, g, b;
    if (scheme == 1) {
      // Blue climbs from 32 to 63 over entries 1 to 32 and then stays, while green climbs from 1
      // at entry 33 to 43 at entry 75.
      r = 0, g = i <= 32 ? 0 : i - 32, b = i <= 32 ? i + 31 : 63;
    } else if (scheme == 2) {
      // Here the channels take turns, so the ramp gets three entries out of each step of grey:
      // entry 1 is (32, 31, 31), entry 2 (32, 32, 31), entry 3 (32, 32, 32), and entry 4 starts
      // over with red at 33. Entry 75 ends at (56, 56, 56).
      int k = (i + 2) / 3;
      r = k + 31, g = k + 30 + (i % 3 != 1), b = k + 30 + (i % 3 == 0);
    } else {
      // The first scheme's climb with red in the place of blue, and blue held at 10.
      r = i <= 32 ? i + 31 : 63, g = i <= 32 ? 0 : i - 32, b = 10;
    }
    const unsigned char* p = &png.palette[i * 3];
    // The dump holds 8-bit values, so the 6-bit ones are widened by repeating their top two bits:
    // 63 becomes 255 and 32 becomes 130.
    if (p[0] != scale(r) || p[1] != scale(g) || p[2] != scale(b)) return false;
  }
  return true;
}

// on_ramp counts pixels with an index from 5 to 75; scheme is 1 to 3, or 0 when the palette
// matches no ramp.
struct Picture {
  int width, height, on_ramp, scheme;
};

Picture run_automatic(const std::vector<std::string>& extra) {
  std::string dir = temporary_directory("automatic");
  std::vector<std::string> arguments{"--headless", "--clock=1700000000", "--keys=<idle 400000><Esc>",
                                     "--dump=" + dir, "a"};
  // The extra options land behind the "a", so these runs also rely on options being accepted after
  // the mode.
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  RunResult result = run_velmorix(arguments);
  EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
  IndexedPng png;
  EXPECT_TRUE(read_indexed_png(dir + "/0001.png", png)) << "the picture when Esc was read";
  EXPECT_TRUE(std::filesystem::exists(dir + "/0002-exit.txt")) << "text mode at exit";
  Picture picture{png.width, png.height, 0, 0};
  for (unsigned char index : png.pixels) picture.on_ramp += index >= 5 && index <= 75;
  // A failed read does not stop the function, so the emptiness check keeps palette_is_scheme from
  // indexing a palette that was never filled.
  for (int scheme = 1; scheme <= 3; ++scheme)
    if (!png.palette.empty() && palette_is_scheme(png, scheme)) picture.scheme = scheme;
  return picture;
}

}  // namespace

TEST(AutomaticMode, EscDuringAPictureEndsWithCode0AndTheDumpShowsIt) {
  struct Case {
    std::vector<std::string> options;
    int width, height;
  };
  const Case cases[] = {
      {{}, 640, 480},
      {{"--no-vesa"}, 320, 200},
      {{"--vesa-modes=103,105"}, 640, 480},  // 101h whatever the list says
  };
  for (const Case& c : cases) {
    Picture picture = run_automatic(c.options);
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_GT(picture.on_ramp, 2000);
    EXPECT_NE(picture.scheme, 0) << "the palette is one of the three ramps";
  }
}

TEST(AutomaticMode, OptionsMayStandAnywhere) {
  RunResult before = run_velmorix({"--headless", "--keys=<Esc>", "a"});
  RunResult after = run_velmorix({"a", "--headless", "--keys=<Esc>"});
  EXPECT_EQ(before.exit_code, 0) << before.stderr_text;
  EXPECT_EQ(after.exit_code, 0) << after.stderr_text;
}

// Automatic mode only tests the keyboard, so these scripts would once have run for ever.
TEST(AutomaticMode, ScriptsWithClicksOrAnEndInTheMiddleOfAPictureFinish) {
  struct Case {
    const char* keys;
    int exit_code;
  };
  // The exit code tells the two endings apart: 0 when Esc is read, 3 when the script runs out
  // first, which must also be reported on stderr. The empty script is the shortest case of the
  // second kind.
  const Case cases[] = {
      {"<idle 1000><click><idle 1000><Esc>", 0},  // the click passes unseen
      {"<idle 250000>", 3},                       // a picture, then the end of the script
      {"", 3},
  };
  for (const Case& c : cases) {
    RunResult result = run_velmorix({"--headless", "--clock=1700000000", std::string("--keys=") + c.keys, "a"});
    EXPECT_EQ(result.exit_code, c.exit_code) << c.keys << "\n" << result.stderr_text;
    if (c.exit_code == 3) {
      EXPECT_NE(result.stderr_text.find("velmorix: key script ended"), std::string::npos);
    }
  }
}
