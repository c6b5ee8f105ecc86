// The encoder's codes, widths, resets and sub-blocks, read back bit by bit and decoded by giflib.
#include "gif/lzw.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/gif/gif_judge.h"
#include "tests/support.h"

namespace {

// Giflib's verdict on encoder output as a width x height image.
void expect_decodes_to(const std::vector<std::uint8_t>& data, int width, int height,
                       const std::vector<std::uint8_t>& pixels) {
  const std::string path = temporary_directory("lzw") + "/stream.gif";
  write_test_gif(path, width, height, data);
  DecodedGif gif;
  std::string error;
  ASSERT_TRUE(decode_gif(path, gif, error)) << error;
  EXPECT_TRUE(gif.pixels == pixels) << "the decoded pixels differ";
}

std::vector<int> values(const CodeStream& stream) {
  std::vector<int> v;
  for (const Code& c : stream.codes) v.push_back(c.value);
  return v;
}

// Index of the first clear code after the opening one, or -1.
int second_clear(const CodeStream& stream) {
  for (std::size_t i = 1; i < stream.codes.size(); ++i)
    if (stream.codes[i].value == clear_code) return static_cast<int>(i);
  return -1;
}

}  // namespace

TEST(LzwTest, ShortStreamsGiveTheirExactSubBlock) {
  struct Case {
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> block;
  };
  // In the first case the second 0 sends the first as code 0 and makes 258 of the pair. Pixels two
  // and three match that pair, the fourth does not extend it, so 258 goes out and the last 0
  // follows alone. Five 9-bit codes are 45 bits, hence 6 bytes.
  const Case cases[] = {
      {{0, 0, 0, 0}, {0x06, 0x00, 0x01, 0x08, 0x04, 0x10, 0x10}},        // 256, 0, 258, 0, 257
      {{1, 2, 1, 2, 1, 2}, {0x07, 0x00, 0x03, 0x08, 0x10, 0x28, 0x30, 0x20}},  // 256, 1, 2, 258, 258, 257
  };
  for (const Case& c : cases) EXPECT_EQ(encode_pixels(c.pixels), c.block);
}

TEST(LzwTest, OneColourScreenOf320x200) {
  const std::vector<std::uint8_t> pixels(320 * 200, 0);
  const std::vector<std::uint8_t> data = encode_pixels(pixels);
  const CodeStream stream = read_codes(data);
  EXPECT_EQ(stream.block_sizes, (std::vector<int>{252, 251, 251, 111}));
  ASSERT_TRUE(stream.ended);
  // Data codes 1 to 96 cover 1 to 96 pixels, 4656 together; 618 more codes of 96 and one of 16
  // make up the 64000, and 96 + 618 + 1 = 715.
  ASSERT_EQ(stream.codes.size(), 717u);  // clear, 715 data codes, end
  EXPECT_EQ(stream.codes.front().value, clear_code);
  EXPECT_EQ(second_clear(stream), -1);
  int bits = 0;
  for (const Code& c : stream.codes) {
    bits += c.width;
    if (c.number) {
      EXPECT_EQ(c.width, c.number <= 255 ? 9 : 10) << "data code " << c.number;
      EXPECT_LE(c.length, 96) << "data code " << c.number;
    }
  }
  EXPECT_EQ(stream.codes.back().width, 10);
  // The clear code and data codes 1 to 255 take 9 bits, the other 460 and the end code 10: 2304 +
  // 4610 = 6914. Six zero bits then fill the 865 bytes of the four blocks.
  EXPECT_EQ(bits, 6914);
  expect_decodes_to(data, 320, 200, pixels);
}

TEST(LzwTest, RandomPixelsResetAfterEvery3838DataCodes) {
  const std::vector<std::uint8_t> pixels = random_pixels(320 * 200, 7);
  const std::vector<std::uint8_t> data = encode_pixels(pixels);
  const CodeStream stream = read_codes(data);
  ASSERT_TRUE(stream.ended);
  int clears = 0;
  for (std::size_t i = 1; i < stream.codes.size(); ++i) {
    if (stream.codes[i].value != clear_code) continue;
    ++clears;
    // Code 3837 reaches the limit, and the pixel then waiting goes out as code 3838, right before
    // the clear code.
    EXPECT_EQ(stream.codes[i - 1].number, 3838) << "clear code " << clears;
    EXPECT_EQ(stream.codes[i].width, 12) << "clear code " << clears;
  }
  EXPECT_GE(clears, 10);
  // The last block holds whatever remains and is left out. A block leaves once 251 whole bytes
  // wait, and a 12-bit code can take the count from 250 straight to 252.
  for (std::size_t i = 0; i + 1 < stream.block_sizes.size(); ++i)
    EXPECT_TRUE(stream.block_sizes[i] == 251 || stream.block_sizes[i] == 252) << "sub-block " << i;
  expect_decodes_to(data, 320, 200, pixels);
}

// Runs of a few colours make long strings, so the store fills before the code limit;
// these two streams bring it to 23896 bytes, one over the limit.
TEST(LzwTest, StoreLimitResetWidths) {
  struct Case {
    int colours, longest_run;
    std::uint32_t seed;
    int last_data_code, width_before, clear_width;
  };
  // Both streams fill the store just where the width changes: 257 + 767 = 1024 and 257 + 1791 =
  // 2048, so the clear code is one bit wider than the data code before it.
  const Case cases[] = {{2, 32, 1356, 767, 10, 11}, {8, 16, 1536, 1791, 11, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last_data_code);
    const std::vector<std::uint8_t> pixels = run_pixels(320 * 200, c.colours, c.longest_run, c.seed);
    const std::vector<std::uint8_t> data = encode_pixels(pixels);
    const CodeStream stream = read_codes(data);
    ASSERT_TRUE(stream.ended);
    const int clear = second_clear(stream);
    ASSERT_GT(clear, 1);
    // Two codes lead up to the clear code: at clear - 2 the one whose new string filled the store,
    // at clear - 1 the waiting pixel, which adds nothing.
    const Code& single = stream.codes[clear - 1];
    EXPECT_EQ(single.number, c.last_data_code);
    EXPECT_EQ(single.length, 1) << "the pixel that found the store full";
    EXPECT_EQ(single.width, c.width_before);
    EXPECT_EQ(stream.codes[clear - 2].width, c.width_before);
    EXPECT_EQ(stream.codes[clear].width, c.clear_width);
    // Each data code but the last added its string and one pixel: code, length and pixels.
    long store_used = 1;
    // The sum stops before the code at clear - 2, so that the limit is tested from both sides. A
    // code of 5 pixels adds 5 + 1 + 3 = 9 bytes.
    for (int i = 1; i < clear - 2; ++i) store_used += stream.codes[i].length + 1 + 3;
    EXPECT_LE(store_used, 23895) << "the store was not yet full one code earlier";
    store_used += stream.codes[clear - 2].length + 1 + 3;
    EXPECT_EQ(store_used, 23896);
    expect_decodes_to(data, 320, 200, pixels);
  }
}

TEST(LzwTest, EndCodeWidthAfterTheLastDataCode) {
  struct Case {
    int data_codes, last_width, end_width;
  };
  const Case cases[] = {{254, 9, 9}, {255, 9, 10}, {256, 10, 10}, {767, 10, 11}, {1791, 11, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data_codes);
    // Stride pixels give one data code each, so the pixel count sets the code count: 254 leaves
    // the end code at 9 bits, as 257 + 254 = 511, and 255 takes it to 10.
    const std::vector<std::uint8_t> pixels = stride_pixels(c.data_codes);
    const std::vector<std::uint8_t> data = encode_pixels(pixels);
    const CodeStream stream = read_codes(data);
    ASSERT_TRUE(stream.ended);
    ASSERT_EQ(stream.codes.size(), c.data_codes + 2u);
    // Index 0 is the opening clear code, so data code n stands at index n.
    EXPECT_EQ(stream.codes[c.data_codes].number, c.data_codes);
    EXPECT_EQ(stream.codes[c.data_codes].width, c.last_width);
    EXPECT_EQ(stream.codes.back().width, c.end_width);
    expect_decodes_to(data, c.data_codes, 1, pixels);
  }
}

TEST(LzwTest, LastPixelCausingAResetEndsClearThenEnd) {
  // 3838 pixels with no repeated neighbours: the last one is data code 3838 and triggers the reset.
  const std::vector<std::uint8_t> pixels = stride_pixels(3838);
  const std::vector<std::uint8_t> data = encode_pixels(pixels);
  const CodeStream stream = read_codes(data);
  ASSERT_TRUE(stream.ended);
  const std::vector<int> v = values(stream);
  ASSERT_GE(v.size(), 3u);
  // The reset has already sent the last pixel and left no string waiting, so no data code comes
  // between the clear and the end code.
  EXPECT_EQ(std::vector<int>(v.end() - 3, v.end()), (std::vector<int>{pixels.back(), clear_code, end_code}));
  // The clear code still has the old width of 12 bits; the end code comes after the reset and is
  // back at 9.
  EXPECT_EQ(stream.codes.end()[-2].width, 12);
  EXPECT_EQ(stream.codes.back().width, 9);
  // 101 x 38 is exactly 3838 pixels.
  expect_decodes_to(data, 101, 38, pixels);
}
