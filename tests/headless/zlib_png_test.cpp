// The PNG made with zlib alone reads back through libpng as the indices and palette it was given.
#include <gtest/gtest.h>

#include <fstream>

#include "headless/zlib_png.h"
#include "tests/support.h"

TEST(ZlibPng, ReadsBackAsItsIndicesAndPalette) {
#ifdef _WIN32
  GTEST_SKIP() << "no libpng to read it with in this build";
#else
  struct Case {
    int width, height;
  };
  // The sizes run from a single pixel over a small picture with odd sides to a full 320 by 200
  // screen.
  for (Case c : {Case{1, 1}, Case{7, 3}, Case{320, 200}}) {
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(c.width) * c.height);
    // The i / 5 term keeps the pattern from repeating every 256 pixels. The sum wraps to a byte: i
    // = 7 gives 259 + 1 = 260, stored as 4.
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i * 37 + i / 5);
    std::uint8_t palette[256][3];
    // The three channels follow different rules, so swapped channels would show. The third wraps:
    // entry 100 gives 300, stored as 44.
    for (int i = 0; i < 256; ++i) palette[i][0] = i, palette[i][1] = 255 - i, palette[i][2] = i * 3;
    std::string path = temporary_directory("zlib-png") + "/picture.png";
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read back.
    std::ofstream(path, std::ios::binary) << indexed_png(c.width, c.height, indices, palette);
    IndexedPng png;
    ASSERT_TRUE(read_indexed_png(path, png)) << c.width << " x " << c.height;
    EXPECT_EQ(png.width, c.width);
    EXPECT_EQ(png.height, c.height);
    EXPECT_EQ(png.pixels, indices);
    EXPECT_EQ(png.palette, std::vector<unsigned char>(&palette[0][0], &palette[0][0] + 256 * 3));
  }
#endif
}
