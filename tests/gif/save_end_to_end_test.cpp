// An interactive picture stopped, saved with Tab, and the file compared with the screen dumps.
#include <cstdio>

#include "fractal/attractor.h"
#include "fractal/image_parameters.h"
#include "fractal/run_flags.h"
#include "graphics/palette.h"
#include "tests/gif/gif_judge.h"
#include "tests/gif/save_fixture.h"

namespace {

std::string identify(const std::string& path) {
  std::string output;
  FILE* pipe = popen(("identify '" + path + "' 2>&1").c_str(), "r");
  if (!pipe) return output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  return output;
}

std::string text_dump_row(const std::string& path, int row) {
  std::ifstream in(path);
  std::string line;
  for (int r = 1; r <= row && std::getline(in, line); ++r) {}
  return line;
}

}  // namespace

using SaveEndToEndTest = SaveTest;

TEST_F(SaveEndToEndTest, StopTabKeyKeySavesThePictureAsStopped) {
  PlatformConfig config;
  config.dump_dir = dir_ + "/dumps";
  // x stops the picture, Tab saves it, a key ends the tune's wait, a key closes the box;
  // the idle keeps Tab from being drained with x.
  start(0x101, "<idle 40000>x<idle 1><Tab>kk", config);
  automatic_mode = 0;
  image.formula = Standard;
  image.a = -0.966918;
  image.b = 2.879879;
  image.c = 0.765145;
  image.d = 0.744728;
  image.x0 = image.y0 = 0.1;
  image.xmin = image.ymin = -2;
  image.xmax = image.ymax = 2;
  image.colour_scheme = Blue;
  image.background = Black;
  load_palette(image.colour_scheme, image.background);
  render_attractor();
  const std::vector<std::string> tune = notes();  // also writes the exit dump

  IndexedPng stopped, labelled, marked;
  ASSERT_TRUE(read_indexed_png(config.dump_dir + "/0001.png", stopped));  // read of x
  ASSERT_TRUE(read_indexed_png(config.dump_dir + "/0002.png", labelled)); // read of Tab
  ASSERT_TRUE(read_indexed_png(config.dump_dir + "/0003.png", marked));   // the key after the tune
  DecodedGif gif;
  std::string error;
  ASSERT_TRUE(decode_gif("velmori1.gif", gif, error)) << error;
  ASSERT_EQ(gif.width, 640);
  ASSERT_EQ(gif.height, 480);
  EXPECT_TRUE(gif.pixels == stopped.pixels) << "the file is not the picture as it was stopped";
  EXPECT_GT(std::count_if(stopped.pixels.begin(), stopped.pixels.end(), [](int p) { return p >= 5; }), 1000);
  int label_pixels = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 144; ++x) label_pixels += labelled.pixels[y * 640 + x] == 83;
  EXPECT_GT(label_pixels, 100) << "the prompt was shown before Tab";
  EXPECT_EQ(marked.pixels[479 * 640 + 639], 479 / 8 + 2) << "the progress marks stay on the screen";
  EXPECT_NE(identify("velmori1.gif").find(" 256c "), std::string::npos) << identify("velmori1.gif");
  const std::string side = "\xE2\x95\x91";  // the box's double line, as the dump writes it
  EXPECT_NE(text_dump_row(config.dump_dir + "/0004.txt", 3).find(side + " Image saved as velmori1.gif;  " + side),
            std::string::npos);
  EXPECT_EQ(tune, save_tune);
}
