// Counts files: the layout they promise, their sums, and the damaged ones refused.
#include "render/counts_file.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/scratch_directory.h"

namespace {

using CountsFileTest = ScratchDirectory;

// The point count doesn't fit in 32 bits, so a header that cut it short would not match.
CountsHeader share_header(int width, int height) {
  CountsHeader h;
  h.width = width;
  h.height = height;
  h.share = 2;
  h.shares = 3;
  h.points = 12345678901ull;
  h.parameters = "--formula=1 --window=-2,2,-1.5,1.5 --seed=7";
  return h;
}

// Binary mode keeps line ends and compressed bytes as they are on disk. A file that can't be
// opened reads as an empty string.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST_F(CountsFileTest, TheFileIsItsHeaderLinesThenTheLittleEndianCountsThroughZlib) {
  const CountsHeader h = share_header(3, 2);
  // 0x01020304 has four different bytes, so it shows their order, and UINT32_MAX shows that the
  // full width is kept.
  const std::vector<std::uint32_t> counts = {0, 1, 0x01020304, UINT32_MAX, 0, 77};
  std::string error;
  ASSERT_TRUE(write_counts_file(file("share.counts"), h, counts.data(), error)) << error;
  const std::string text =
      "VELMORIX-COUNTS 1\nwidth 3\nheight 2\nshare 2/3\npoints 12345678901\n"
      "parameters --formula=1 --window=-2,2,-1.5,1.5 --seed=7\n\n";
  const std::string bytes = contents(file("share.counts"));
  ASSERT_EQ(bytes.substr(0, text.size()), text);

  unsigned char raw[24];
  // Goes in as the room available and comes back as the length unpacked. A stream holding more
  // than the 6 * 4 = 24 bytes fails in uncompress, and a shorter one fails the size check.
  uLongf size = sizeof raw;
  const std::string stream = bytes.substr(text.size());
  ASSERT_EQ(uncompress(raw, &size, reinterpret_cast<const Bytef*>(stream.data()), stream.size()), Z_OK);
  ASSERT_EQ(size, sizeof raw);
  const unsigned char expected[24] = {0, 0, 0, 0, 1, 0, 0, 0, 4, 3, 2, 1, 255, 255, 255, 255, 0, 0, 0, 0, 77, 0, 0, 0};
  EXPECT_EQ(std::memcmp(raw, expected, sizeof raw), 0);
  // Nothing else, such as a working file, may stay beside the result.
  EXPECT_EQ(names(), std::vector<std::string>{"share.counts"});
}

// Larger than the blocks it is deflated in (and not a whole number of them), and mostly empty,
// as a poster's grid is: the same bytes on any number of threads.
TEST_F(CountsFileTest, AGridReadsBackWholeAndGivesTheSameBytesOnAnyThreads) {
  const CountsHeader h = share_header(1701, 311);
  std::vector<std::uint32_t> counts(1701 * 311, 0);
  // Lights about one cell in 97. The multiplier is odd, so the product cut to 32 bits is zero only
  // at index 0, and the lit cells hold widely differing counts.
  for (std::size_t i = 0; i < counts.size(); i += 97) counts[i] = static_cast<std::uint32_t>(i * 2654435761u);
  std::string error;
  ASSERT_TRUE(write_counts_file(file("share.counts"), h, counts.data(), error)) << error;
  // The raw grid is 529,011 * 4 = 2,116,044 bytes, so the file must stay under 264,505, header
  // included.
  EXPECT_LT(contents(file("share.counts")).size(), counts.size() * 4 / 8);
  for (int threads : {2, 7}) {
    ASSERT_TRUE(write_counts_file(file("threads.counts"), h, counts.data(), error, threads)) << error;
    EXPECT_TRUE(contents(file("threads.counts")) == contents(file("share.counts"))) << threads << " threads";
  }

  CountsHeader back;
  // Reading adds to what the vector holds, so it has to start at zero to give back the counts
  // themselves.
  std::vector<std::uint32_t> sum(counts.size(), 0);
  ASSERT_TRUE(read_counts_file(file("share.counts"), back, &sum, error)) << error;
  EXPECT_EQ(sum, counts);
  EXPECT_EQ(back.width, h.width);
  EXPECT_EQ(back.height, h.height);
  EXPECT_EQ(back.share, h.share);
  EXPECT_EQ(back.shares, h.shares);
  EXPECT_EQ(back.points, h.points);
  EXPECT_EQ(back.parameters, h.parameters);
}

// The third pair would wrap to 3 and the fourth to UINT32_MAX - 1 in plain 32-bit addition. Both
// must stay at UINT32_MAX, so that the brightest pixels don't turn dark.
TEST_F(CountsFileTest, SharesAddUpAndStopAtTheLargestCount) {
  const CountsHeader h = share_header(4, 1);
  const std::vector<std::uint32_t> a = {1, 5, UINT32_MAX - 1, UINT32_MAX}, b = {2, 0, 5, UINT32_MAX};
  std::string error;
  ASSERT_TRUE(write_counts_file(file("a.counts"), h, a.data(), error)) << error;
  ASSERT_TRUE(write_counts_file(file("b.counts"), h, b.data(), error)) << error;
  CountsHeader back;
  std::vector<std::uint32_t> sum(4, 0);
  ASSERT_TRUE(read_counts_file(file("a.counts"), back, &sum, error)) << error;
  ASSERT_TRUE(read_counts_file(file("b.counts"), back, &sum, error)) << error;
  EXPECT_EQ(sum, (std::vector<std::uint32_t>{3, 5, UINT32_MAX, UINT32_MAX}));
}

TEST_F(CountsFileTest, DamagedFilesAreRefusedWithTheReason) {
  const CountsHeader h = share_header(50, 40);
  std::vector<std::uint32_t> counts(50 * 40);
  for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = static_cast<std::uint32_t>(i * i);
  std::string error;
  ASSERT_TRUE(write_counts_file(file("good.counts"), h, counts.data(), error)) << error;
  const std::string good = contents(file("good.counts"));
  // The header ends at the first blank line, and adding 2 steps over both newlines to the first
  // byte of the zlib stream.
  const std::size_t body = good.find("\n\n") + 2;

  // The same grid with one count fewer, as a stream of its own.
  std::vector<unsigned char> short_stream(compressBound(4 * (counts.size() - 1)));
  uLongf size = short_stream.size();
  // A complete, valid stream of 1999 counts for a grid of 2000, so only the number of counts gives
  // it away.
  ASSERT_EQ(compress(short_stream.data(), &size, reinterpret_cast<const Bytef*>(counts.data()), 4 * (counts.size() - 1)), Z_OK);

  // Each row is built to reach a different check. Cutting 5 bytes removes the stream's 4-byte
  // checksum and one byte before it. The first three header lines take 37 bytes, so a cut at 40
  // falls inside the share line. The last row overwrites 16 bytes without changing the length, so
  // it can't pass for a truncated file.
  const struct {
    const char* name;
    std::string bytes, reason;
  } damaged[] = {
      {"cut short", good.substr(0, good.size() - 5), "is truncated"},
      {"cut in the header", good.substr(0, 40), "is truncated"},
      {"another format", "\x89PNG\r\n\x1a\n" + good.substr(8), "is not a counts file"},
      {"another version", "VELMORIX-COUNTS 2" + good.substr(17), "is not a counts file"},
      {"a bad size", "VELMORIX-COUNTS 1\nwidth 50x\n" + good.substr(good.find("height")), "has a damaged header"},
      {"data after the stream", good + "x", "has data after its counts"},
      {"a count short", good.substr(0, body) + std::string(short_stream.begin(), short_stream.begin() + size),
       "holds fewer counts than its grid"},
      {"a damaged stream", good.substr(0, body + 20) + std::string(16, '\xff') + good.substr(body + 36),
       "has damaged counts"},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.name);
    put(file("bad.counts"), d.bytes);
    CountsHeader back;
    // Sized to the good grid, so that a size mismatch can't be the reason for refusal.
    std::vector<std::uint32_t> sum(counts.size(), 0);
    EXPECT_FALSE(read_counts_file(file("bad.counts"), back, &sum, error));
    EXPECT_EQ(error, file("bad.counts") + ' ' + d.reason);
  }
}

TEST_F(CountsFileTest, AGridOfAnotherSizeIsRefusedAndLeftAlone) {
  const std::vector<std::uint32_t> counts(6, 9);
  std::string error;
  ASSERT_TRUE(write_counts_file(file("share.counts"), share_header(3, 2), counts.data(), error)) << error;
  CountsHeader back;
  // Eight ones against a file of six nines: the sizes have to be compared before anything is
  // added, or some ones would become tens.
  std::vector<std::uint32_t> sum(8, 1);
  EXPECT_FALSE(read_counts_file(file("share.counts"), back, &sum, error));
  EXPECT_EQ(error, file("share.counts") + " holds a grid of 3 x 2, not of this poster's size");
  EXPECT_EQ(sum, std::vector<std::uint32_t>(8, 1));
  // Without a vector there is no size to match, so the same file is accepted.
  EXPECT_TRUE(read_counts_file(file("share.counts"), back, nullptr, error)) << error;  // the header alone
  EXPECT_EQ(back.width * back.height, 6);
}

TEST_F(CountsFileTest, NoFileIsLeftWhenItCannotBeWritten) {
  const std::vector<std::uint32_t> counts(6, 9);
  CountsHeader h = share_header(3, 2);
  std::string error;
  EXPECT_FALSE(write_counts_file(file("none/share.counts"), h, counts.data(), error));
  EXPECT_EQ(error, "cannot create " + file("none/share.counts") + ": No such file or directory");
  // The header gives the parameters one line, so a newline inside them would start a line of its
  // own that a reader couldn't tell from a header field.
  h.parameters = "--seed=1\n--seed=2";
  EXPECT_FALSE(write_counts_file(file("share.counts"), h, counts.data(), error));
  // Covers both failures: neither the missing folder nor the refused header may leave a file
  // behind.
  EXPECT_TRUE(names().empty());
}

}  // namespace
