// Poster sizes: the named ones, the print resolution, and the largest side, which is written
// whole; one more pixel is refused before any work, for a share too.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "png/png_reader.h"
#include "render/poster_options.h"
#include "tests/support.h"

namespace {

// A folder of the test's own, removed however the test ends.
struct Scratch {
  std::string dir = temporary_directory("poster-sizes");
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

bool parse(const std::string& line, PosterOptions& o, std::string& error) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return parse_poster_options(words, {}, o, error);
}

TEST(PosterSizes, NamesAndPrintResolutionAreReadOrRefused) {
  const struct {
    const char* option;
    int width, height;
  } named[] = {{"--size=hd", 1920, 1080}, {"--size=4k", 3840, 2160}, {"--size=5K", 5120, 2880},
               {"--size=8k", 7680, 4320}, {"--size=1048576x16", 1 << 20, 16}};
  for (const auto& n : named) {
    PosterOptions o;
    std::string error;
    ASSERT_TRUE(parse(std::string(n.option) + " --dpi=300 -o x.png", o, error)) << error;
    EXPECT_EQ(o.width, n.width) << n.option;
    EXPECT_EQ(o.height, n.height) << n.option;
    EXPECT_EQ(o.dpi, 300);
  }
  for (const char* line : {"--size=2k", "--size=1048577x16", "--size=16x1048577", "--dpi=0", "--dpi=72.5"}) {
    PosterOptions o;
    std::string error;
    EXPECT_FALSE(parse(std::string(line) + " -o x.png", o, error)) << line;
    EXPECT_NE(error.find(std::string(line).substr(0, std::string(line).find('=')) + " wants"), std::string::npos) << error;
  }
}

// Past a million pixels a side, where libpng's default limit once refused the finished poster.
TEST(PosterSizes, TheLargestSideIsWrittenAndOneMoreIsRefusedBeforeAnyWork) {
  const Scratch scratch;
  const std::string& dir = scratch.dir;
  const std::string poster = dir + "/wide.png";
  RunResult wide = run_velmorix({"render", "--quiet", "--size=1048576x16", "--points=100000", "--dpi=150", "-o", poster});
  ASSERT_EQ(wide.exit_code, 0) << wide.stderr_text;
  {
    PngReader reader;
    PngHeader header;
    std::string error;
    ASSERT_TRUE(reader.open(poster, header, error)) << error;
    EXPECT_EQ(header.width, 1 << 20);
    EXPECT_EQ(header.height, 16);
    EXPECT_EQ(header.dpi, 150);
  }
  for (const char* share : {"--share=1/2", "--quiet"}) {
    RunResult refused = run_velmorix({"render", share, "--size=1048577x16", "-o", dir + "/too-wide.png"});
    EXPECT_EQ(refused.exit_code, 2) << share;
    EXPECT_NE(refused.stderr_text.find("--size wants"), std::string::npos) << refused.stderr_text;
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/too-wide.png"));
}

}  // namespace
