// A poster named the Windows way, with backslashes (C:\Users\...\poster.png): its hidden file
// goes beside it in the same folder, and the poster takes its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "render/png_file.h"
#include "tests/scratch_directory.h"

namespace {

using WindowsPaths = ScratchDirectory;

TEST_F(WindowsPaths, APosterNamedWithBackslashesIsWrittenInItsFolder) {
#ifndef _WIN32
  GTEST_SKIP() << "a backslash is a character of a file's name here, not a separator";
#else
  std::string path = file("poster.png");
  std::replace(path.begin(), path.end(), '/', '\\');
  PngHeader h;
  h.width = 20;
  h.height = 10;
  h.kind = PngKind::Rgb8;
  std::string error;
  PngFile png;
  ASSERT_TRUE(png.open(path, h, error)) << error;
  std::vector<std::uint8_t> row(60, 7);
  for (int y = 0; y < h.height; ++y) ASSERT_TRUE(png.write_row(row.data(), error)) << error;
  ASSERT_TRUE(png.commit(error)) << error;
  EXPECT_EQ(names(), std::vector<std::string>{"poster.png"});
#endif
}

}  // namespace
