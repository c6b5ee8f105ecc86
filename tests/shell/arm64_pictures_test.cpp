// The same pictures on arm64 as on x86-64 with FMA: the arm64 build (its path in
// VELMORIX_ARM64_BINARY, which scripts/test sets to build-arm64/velmorix) draws an automatic
// picture and a Lyapunov map under qemu, and this build draws them natively; every dump of the
// two runs must be the same, pixel for pixel and palette entry for palette entry.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fractal/maths_core.h"
#include "tests/support.h"

#if defined(__x86_64__)
namespace {

// Runs `command` headless with the given keys, dumping into a fresh directory, which it returns.
std::string draw(const std::string& command, const std::string& name, const std::vector<std::string>& arguments) {
  const std::string dir = temporary_directory(name);
  std::string line = command + " --headless --clock=1700000000 '--dump=" + dir + "'";
  for (const std::string& a : arguments) line += " '" + a + "'";
  line += " </dev/null >/dev/null 2>'" + dir + ".stderr'";
  const int status = std::system(line.c_str());
  EXPECT_EQ(status, 0) << line << "\n" << file_contents(dir + ".stderr");
  return dir;
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every dump the same: the text screens byte for byte, the pictures as indices and palette
// (the PNG files themselves may differ in their compression).
void expect_same_dumps(const std::string& arm64, const std::string& x86_64, int& pictures) {
  const std::vector<std::string> names = files_in(x86_64);
  ASSERT_EQ(files_in(arm64), names);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    if (name.size() > 4 && name.substr(name.size() - 4) == ".png") {
      IndexedPng a, b;
      ASSERT_TRUE(read_indexed_png(arm64 + "/" + name, a));
      ASSERT_TRUE(read_indexed_png(x86_64 + "/" + name, b));
      EXPECT_EQ(a.width, b.width);
      EXPECT_EQ(a.height, b.height);
      EXPECT_EQ(a.palette, b.palette);
      std::size_t differing = 0;
      for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
      EXPECT_EQ(differing, 0u) << "pixels differ";
      EXPECT_EQ(a.pixels.size(), b.pixels.size());
      ++pictures;
    } else {
      EXPECT_EQ(file_contents(arm64 + "/" + name), file_contents(x86_64 + "/" + name));
    }
  }
}

}  // namespace
#endif

TEST(Arm64Pictures, AnAutomaticPictureAndAMapAreThoseOfX86WithFmaPixelForPixel) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "runs in the x86-64 build, against the arm64 one";
#else
  const char* arm64 = std::getenv("VELMORIX_ARM64_BINARY");
  if (!arm64 || !*arm64 || !std::filesystem::exists(arm64))
    GTEST_SKIP() << "VELMORIX_ARM64_BINARY names no arm64 build of velmorix (scripts/test sets it to "
                    "build-arm64/velmorix)";
  if (maths.family != MathsFamily::Fused)
    GTEST_SKIP() << "this processor's maths core is " << maths.name
                 << ", not the fused family (AVX2 and FMA) that arm64's AdvSIMD core shares";
  const char* emulator = std::getenv("VELMORIX_ARM64_EMULATOR");
  const std::string qemu = emulator && *emulator ? emulator : "qemu-aarch64-static";
  if (std::system(("command -v '" + qemu + "' >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << qemu << " is not installed (qemu-user-static), so the arm64 build cannot run here";
  const std::string on_arm64 = "'" + qemu + "' '" + arm64 + "'";
  const std::string here = program_shell_command();

  int pictures = 0;
  // An automatic picture, found by the search's exponents and drawn to its end, and the next one
  // under way when Esc comes.
  const std::vector<std::string> automatic{"--keys=<idle 400000><Esc>", "a"};
  const std::string automatic_here = draw(here, "x86-64-automatic", automatic);
  expect_same_dumps(draw(on_arm64, "arm64-automatic", automatic), automatic_here, pictures);
  IndexedPng picture;
  ASSERT_TRUE(read_indexed_png(automatic_here + "/0001.png", picture));
  EXPECT_GT(std::count_if(picture.pixels.begin(), picture.pixels.end(), [](unsigned char i) { return i >= 5 && i <= 75; }),
            5000) << "an attractor, not an empty screen";
  // Mode 13h, a Gamma map: its scale bar, the map, its prompts and its summary with the numbers.
  const std::vector<std::string> map{"--keys=t<Esc>ac<Enter><Enter>aba x<idle 1000>n<idle 1>m<idle 1>k<Esc>q",
                                     "--threads=4"};
  expect_same_dumps(draw(on_arm64, "arm64-map", map), draw(here, "x86-64-map", map), pictures);
  EXPECT_GE(pictures, 5) << "the automatic picture, the title, the scale bar, the map and the exit picture";
#endif
}
