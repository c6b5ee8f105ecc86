// The velmorix binary, headless: a picture stopped, saved with Tab, and the file held against the dumps.
#include <algorithm>
#include <cstdio>

#include "tests/gif/gif_judge.h"
#include "tests/gif/save_fixture.h"

namespace {

[[maybe_unused]] std::string identify(const std::string& path) {
  std::string output;
  FILE* pipe = popen(("identify '" + path + "' 2>&1").c_str(), "r");
  if (!pipe) return output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  return output;
}

std::vector<std::string> dump_stems(const std::string& dir) {
  std::vector<std::string> stems;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".png" || entry.path().extension() == ".txt") stems.push_back(entry.path().filename().string());
  std::sort(stems.begin(), stems.end());
  return stems;
}

// A key for the title, the menu's 101h, the Standard formula with its defaults, then the picture.
const std::string to_a_picture =
    "x<Esc>bd<Enter><Enter>aaaa<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>a<idle 300000>";

}  // namespace

using SaveEndToEndTest = SaveTest;

TEST_F(SaveEndToEndTest, StopTabKeyKeySavesThePictureAsStopped) {
  const std::string dumps = dir_ + "/dumps";
  // x stops the picture, Tab saves it, a key ends the wait after the tune, a key closes the box;
  // then the summary's key, Esc in the menu and a key for the exit picture. The idles keep each key
  // from being drained early.
  const RunResult run = run_velmorix({"--headless", "--keys=" + to_a_picture + "x<idle 1><Tab>kk<idle 1>x<idle 1><Esc>x",
                                      "--dump=" + dumps, "--sound-log=" + sound_log_});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::vector<std::string> stems = dump_stems(dumps);
  ASSERT_FALSE(stems.empty());
  // The first picture is the title's.
  auto first_picture = std::find_if(stems.begin() + 1, stems.end(), [](const std::string& s) { return s.ends_with(".png"); });
  ASSERT_LE(first_picture + 4, stems.end());
  IndexedPng stopped, labelled, marked;
  ASSERT_TRUE(read_indexed_png(dumps + "/" + first_picture[0], stopped));   // the read of x
  ASSERT_TRUE(read_indexed_png(dumps + "/" + first_picture[1], labelled));  // the read of Tab
  ASSERT_TRUE(read_indexed_png(dumps + "/" + first_picture[2], marked));    // the key after the tune
  const std::string box = file_contents(dumps + "/" + first_picture[3]);

  DecodedGif gif;
  std::string error;
  ASSERT_TRUE(decode_gif("velmori1.gif", gif, error)) << error;
  ASSERT_EQ(gif.width, 640);
  ASSERT_EQ(gif.height, 480);
  EXPECT_TRUE(gif.pixels == stopped.pixels) << "the file is not the picture as it was stopped";
  EXPECT_GT(std::count_if(stopped.pixels.begin(), stopped.pixels.end(), [](int p) { return p >= 5 && p <= 75; }), 1000);
  int label_pixels = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 144; ++x) label_pixels += labelled.pixels[y * 640 + x] == 83;
  EXPECT_GT(label_pixels, 100) << "the prompt was shown before Tab";
  EXPECT_EQ(marked.pixels[479 * 640 + 639], 479 / 8 + 2) << "the progress marks stay on the screen";
#ifndef _WIN32  // ImageMagick is the Linux side's
  EXPECT_NE(identify("velmori1.gif").find(" 256c "), std::string::npos) << identify("velmori1.gif");
#endif
  const std::string side = "\xE2\x95\x91";  // the box's double line, as the dump writes it
  EXPECT_NE(box.find(side + " Image saved as velmori1.gif;  " + side), std::string::npos) << box;
  EXPECT_NE(box.find(side + " Limit: 9 velmoriX.gif files.  " + side), std::string::npos) << box;
  const std::vector<std::string> tones = notes();
  EXPECT_NE(std::search(tones.begin(), tones.end(), save_tune.begin(), save_tune.end()), tones.end());
  EXPECT_FALSE(std::filesystem::exists("velmori2.gif"));
}
