// Posters of the Windows build (its path in VELMORIX_WINDOWS_BINARY) under Wine beside this
// build's: the same counts give the same bytes, whichever build puts them into the PNG, and a
// poster of its own decodes in Pillow as a poster of the same kind and line as Linux's.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

// A folder of the test's own, with Wine's prefix and home in it, removed however the test ends.
struct Scratch {
  std::string dir = temporary_directory("windows-posters");
  ~Scratch() { remove_temporary_directory(dir); }
};

int run(const std::string& command) {
  const int status = std::system((command + " </dev/null >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) line += " '" + w + "'";
  return line;
}

int linux_render(const std::vector<std::string>& args) { return run(program_shell_command() + " render" + quoted(args)); }

int windows_render(const Scratch& s, const std::vector<std::string>& args) {
  std::filesystem::create_directories(s.dir + "/wine-home");
  const std::string environment = "env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME='" + s.dir +
                                  "/wine-home' WINEPREFIX='" + s.dir + "/wine' WINEDEBUG=-all "
                                  "WINEDLLOVERRIDES='winealsa.drv,winepulse.drv,winemenubuilder.exe=d' ";
  return run(environment + "'" + wine_program() + "' '" + windows_binary() + "' render" + quoted(args));
}

// Pillow's view of a poster: its mode, size, palette and line.
std::string pillow_view(const std::string& path) {
  const std::string out = path + ".view";
  const std::string command = "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                              "im.load(); p = im.getpalette() or []; "
                              "open(sys.argv[2], 'w').write('%s %s %s %s' % (im.mode, im.size, sum(p), "
                              "im.info['velmorix']))\" '" + path + "' '" + out + "'";
  return run(command) == 0 ? file_contents(out) : "[Pillow cannot read " + path + "]";
}

std::string pillow_pixels(const std::string& path) {
  const std::string out = path + ".pixels";
  const std::string command = "/usr/bin/python3 -c \"import sys; from PIL import Image; "
                              "open(sys.argv[2], 'wb').write(Image.open(sys.argv[1]).tobytes())\" '" +
                              path + "' '" + out + "'";
  return run(command) == 0 ? file_contents(out) : "[Pillow cannot read " + path + "]";
}

}  // namespace

TEST(WindowsBuild, PostersFromTheSameCountsAreLinuxsByteForByteAndItsOwnDecodeInPillow) {
  if (!windows_binary())
    GTEST_SKIP() << "VELMORIX_WINDOWS_BINARY names no Windows build of velmorix (scripts/test sets it to "
                    "build-windows/velmorix.exe)";
  if (std::system(("command -v '" + wine_program() + "' >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << wine_program() << " is not installed (wine64), so the Windows build cannot run here";
  const Scratch s;
  const std::string d = s.dir + "/";
  // An attractor's counts, one share from each build, and a map's bands from Linux.
  const std::vector<std::string> smooth = {"--quiet", "--look=smooth", "--size=300x170", "--points=400000"};
  auto with = [](std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  ASSERT_EQ(linux_render(with(smooth, {"--share=1/2", "-o", d + "1.counts"})), 0);
  ASSERT_EQ(windows_render(s, with(smooth, {"--share=2/2", "-o", d + "2.counts"})), 0);
  const std::vector<std::string> map = {"--quiet", "--colours=map", "--size=120x90", "--supersample=2"};
  ASSERT_EQ(linux_render(with(map, {"--share=1/2", "-o", d + "band1.png"})), 0);
  ASSERT_EQ(linux_render(with(map, {"--share=2/2", "-o", d + "band2.png"})), 0);
  for (const char* kind : {"counts", "bands"}) {
    SCOPED_TRACE(kind);
    const std::vector<std::string> shares = std::string(kind) == "counts" ? std::vector<std::string>{d + "1.counts", d + "2.counts"}
                                                                           : std::vector<std::string>{d + "band1.png", d + "band2.png"};
    ASSERT_EQ(linux_render(with(with({"--quiet", "--merge"}, shares), {"-o", d + "linux.png"})), 0);
    ASSERT_EQ(windows_render(s, with(with({"--quiet", "--merge"}, shares), {"-o", d + "windows.png"})), 0);
    EXPECT_TRUE(file_contents(d + "windows.png") == file_contents(d + "linux.png"));
    EXPECT_TRUE(pillow_pixels(d + "windows.png") == pillow_pixels(d + "linux.png"));
  }
  // A whole poster of each look: its own counts (whose chaotic pixels may differ), the same kind.
  for (const char* look : {"--look=period", "--look=smooth"}) {
    const std::vector<std::string> poster = {"--quiet", look, "--size=200x150", "--points=100000"};
    ASSERT_EQ(linux_render(with(poster, {"-o", d + "linux.png"})), 0);
    ASSERT_EQ(windows_render(s, with(poster, {"-o", d + "windows.png"})), 0);
    EXPECT_EQ(pillow_view(d + "windows.png"), pillow_view(d + "linux.png")) << look;
    EXPECT_EQ(pillow_pixels(d + "windows.png").size(), pillow_pixels(d + "linux.png").size()) << look;
  }
}
