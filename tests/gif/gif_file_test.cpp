// Saved files of every screen size, read back by giflib; the header bytes, the marks and the tune.
#include "gif/gif_file.h"

#include <algorithm>
#include <cstring>

#include "fractal/attractor.h"
#include "fractal/image_parameters.h"
#include "graphics/palette.h"
#include "tests/gif/gif_judge.h"
#include "tests/gif/save_fixture.h"

namespace {

// The order must match `screen_names`, which the test indexes with the enum's value.
enum class Screen { OneColour, Random, Gradient, Attractor, MapLike };

// Fills the screen of the current video mode, so the mode must be set first. The noise has a fixed
// seed and gives the same picture on each run.
void paint(Screen kind) {
  const int w = video.width, h = video.height;
  std::vector<std::uint8_t> noise = random_pixels(w * h, 11);
  auto fill = [&](auto colour) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        put_pixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::uint8_t>(colour(x, y)));
  };
  switch (kind) {
    case Screen::OneColour:
      load_palette(Grey, LightGrey);
      fill([](int, int) { return LightGrey; });
      break;
    case Screen::Random: fill([&](int x, int y) { return noise[y * w + x]; }); break;
    case Screen::Gradient:
      load_palette(LyapunovMap, 0);
      // The sum can pass 255 and wraps when cast to a byte: on 320 x 200 the last pixel is 255 +
      // 119 = 374, stored as 118.
      fill([&](int x, int y) { return x * 256 / w + y * 3 / 5; });
      break;
    case Screen::Attractor: {
      load_palette(Blue, Black);
      image.background = Black;
      fill([](int, int) { return 0; });
      double x = 0.1, y = 0.1;
      for (int i = 0; i < 300000; ++i) {
        Point next = formula_step(Standard, -0.966918, 2.879879, 0.765145, 0.744728, x, y);
        // The square from -2 to 2 is stretched over the screen, so x = 0.1 falls in column 168 of
        // 320. Points outside are skipped, but the orbit goes on from them.
        int col = static_cast<int>((x + 2) * w / 4), row = static_cast<int>((y + 2) * h / 4);
        if (col >= 0 && col < w && row >= 0 && row < h) accumulate_pixel(static_cast<std::int16_t>(col), static_cast<std::int16_t>(row));
        x = next.x;
        y = next.y;
      }
      break;
    }
    case Screen::MapLike:
      load_palette(LyapunovMap, 0);
      // Cells of 5 x 3 pixels share a base index, and the noise adds 0 to 2 to break up the runs.
      // The grid is drawn afterwards, since the fill would cover it.
      fill([&](int x, int y) { return (x / 5 * 7 + y / 3 * 5 + noise[y * w + x] % 3) & 255; });
      draw_grid();
      break;
  }
}

const char* const screen_names[] = {"one colour", "random", "gradient", "attractor", "map-like"};

// `last_mark_colour` follows from the height as (height - 1) / 8 + 2, for 200 rows 24 + 2 = 26.
// The listed mark counts equal width / 160 + 1, for 1024 columns 6 + 1 = 7.
struct ModeSize {
  std::int16_t mode;
  int width, height, marks, last_mark_colour;
};
const ModeSize mode_sizes[] = {
    {0x13, 320, 200, 3, 26},    {0x101, 640, 480, 5, 61},     {0x103, 800, 600, 6, 76},
    {0x105, 1024, 768, 7, 97}, {0x107, 1280, 1024, 9, 129},
};

std::vector<std::uint8_t> dac_times_4() {
  std::vector<std::uint8_t> colours;
  for (int i = 0; i < 256; ++i) {
    std::uint8_t rgb[3];
    dac_read(static_cast<std::uint8_t>(i), rgb[0], rgb[1], rgb[2]);
    // The DAC holds 6 bits per channel, so the largest value, 63, becomes 252 and the product fits
    // a byte.
    for (std::uint8_t c : rgb) colours.push_back(static_cast<std::uint8_t>(c * 4));
  }
  return colours;
}

}  // namespace

using GifFileTest = SaveTest;

TEST_F(GifFileTest, EveryScreenInEveryModeDecodesToItsIndices) {
  for (const ModeSize& m : mode_sizes) {
    for (Screen kind : {Screen::OneColour, Screen::Random, Screen::Gradient, Screen::Attractor, Screen::MapLike}) {
      SCOPED_TRACE(testing::Message() << "mode " << std::hex << m.mode << ", " << screen_names[int(kind)]);
      start(m.mode, "k");
      paint(kind);
      // The picture and the colours are taken before the save, which draws its marks on the
      // screen.
      const std::vector<std::uint8_t> picture = screen();
      const std::vector<std::uint8_t> colours = dac_times_4();
      save_image();
      ASSERT_EQ(save_status, Saved);
      DecodedGif gif;
      std::string error;
      ASSERT_TRUE(decode_gif("velmori1.gif", gif, error)) << error;
      EXPECT_EQ(gif.width, m.width);
      EXPECT_EQ(gif.height, m.height);
      EXPECT_FALSE(gif.interlaced);
      EXPECT_EQ(gif.colour_count, 256);
      EXPECT_TRUE(gif.colours == colours) << "the colour table is not the DAC times 4";
      EXPECT_TRUE(gif.pixels == picture) << "the decoded indices differ from the screen";
      std::filesystem::remove("velmori1.gif");
    }
  }
}

TEST_F(GifFileTest, HeaderAndDescriptorBytes) {
  struct Case {
    std::int16_t mode;
    std::vector<std::uint8_t> size;  // width and height, little-endian
  };
  const Case cases[] = {{0x13, {0x40, 0x01, 0xC8, 0x00}}, {0x107, {0x00, 0x05, 0x00, 0x04}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    start(c.mode, "k");
    paint(Screen::Random);
    // Three different values in entry 7 show both the channel order and the scaling: 63, 0 and 32
    // times 4 are FC, 00 and 80 in the file.
    dac_write(7, 63, 0, 32);
    save_image();
    ASSERT_EQ(save_status, Saved);
    const std::vector<std::uint8_t> file = file_bytes("velmori1.gif");
    // The size is checked first because the ranges below reach offset 792. The 13 header bytes and
    // 768 colour bytes put the image descriptor at 781; it has 10 bytes, and the code size byte,
    // 8, follows it.
    ASSERT_GT(file.size(), 800u);
    std::vector<std::uint8_t> screen_descriptor = {'G', 'I', 'F', '8', '7', 'a'};
    screen_descriptor.insert(screen_descriptor.end(), c.size.begin(), c.size.end());
    screen_descriptor.insert(screen_descriptor.end(), {0xF7, 0x00, 0x00});
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 13), screen_descriptor);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 13 + 3 * 7, file.begin() + 13 + 3 * 8),
              (std::vector<std::uint8_t>{0xFC, 0x00, 0x80}));
    std::vector<std::uint8_t> image_descriptor = {0x2C, 0, 0, 0, 0};
    image_descriptor.insert(image_descriptor.end(), c.size.begin(), c.size.end());
    image_descriptor.insert(image_descriptor.end(), {0x00, 0x08});
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 781, file.begin() + 792), image_descriptor);
    EXPECT_EQ(std::vector<std::uint8_t>(file.end() - 2, file.end()), (std::vector<std::uint8_t>{0x00, 0x3B}));
    // Between them lie exactly the sub-blocks the encoder gives for the screen.
    std::vector<std::uint8_t> data(file.begin() + 792, file.end() - 2);
    EXPECT_TRUE(read_codes(data).ended);
    std::filesystem::remove("velmori1.gif");
  }
}

TEST_F(GifFileTest, ProgressMarksThenTheTuneThenAKey) {
  for (const ModeSize& m : mode_sizes) {
    SCOPED_TRACE(testing::Message() << "mode " << std::hex << m.mode);
    start(m.mode, "z");
    paint(Screen::OneColour);
    const std::uint16_t w = static_cast<std::uint16_t>(m.width), h = static_cast<std::uint16_t>(m.height);
    // The two halves of the save are called directly, so the test sets the file name itself and
    // can look at the status between them.
    std::strcpy(save_name, "velmori1.gif");
    write_gif_header(w, h);
    ASSERT_EQ(save_status, NoSave) << "the header leaves the status as it was";
    EXPECT_EQ(write_gif_image(w, h), 'z');
    EXPECT_EQ(save_status, Saved);
    for (int y = 0; y < m.height; ++y) {
      const std::uint8_t* row = video_memory() + y * m.width;
      // The marks fill the rightmost columns and change colour every 8 rows: rows 0 to 7 hold 2,
      // row 199 holds 26. The pixel to their left must still be the painted grey.
      for (int x = m.width - m.marks; x < m.width; ++x) ASSERT_EQ(row[x], y / 8 + 2) << x << "," << y;
      ASSERT_EQ(row[m.width - m.marks - 1], LightGrey) << "row " << y;
    }
    EXPECT_EQ(video_memory()[(m.height - 1) * m.width + m.width - 1], m.last_mark_colour);
    EXPECT_EQ(notes(), save_tune);
    DecodedGif gif;
    std::string error;
    ASSERT_TRUE(decode_gif("velmori1.gif", gif, error)) << error;
    // Grey in every pixel of the file shows that the marks went to the screen only.
    EXPECT_EQ(std::count(gif.pixels.begin(), gif.pixels.end(), LightGrey), m.width * m.height) << "no marks in the file";
    std::filesystem::remove("velmori1.gif");
  }
}
