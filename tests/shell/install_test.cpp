// cmake --install into a fresh prefix: the program, its manual page, desktop entry and icon.
#include <png.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support.h"

namespace {

std::string text_of(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(Install, PutsTheProgramAndItsFilesUnderThePrefixAndTheProgramRuns) {
  const std::string prefix = temporary_directory("install") + "/usr";
  const std::string command = std::string("'" VELMORIX_CMAKE "' --install '" VELMORIX_BUILD_DIR "' --prefix '") +
                              prefix + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const std::string manual = text_of(prefix + "/share/man/man6/velmorix.6");
  for (const char* section : {".SH OPTIONS", ".SH KEYS", ".SH FILES", ".SH EXIT STATUS", "\\-\\-headless"})
    EXPECT_NE(manual.find(section), std::string::npos) << section;
  const std::string entry = text_of(prefix + "/share/applications/velmorix.desktop");
  EXPECT_NE(entry.find("Exec=velmorix\n"), std::string::npos);
  EXPECT_NE(entry.find("Icon=velmorix\n"), std::string::npos);

  png_image icon{};
  icon.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&icon, (prefix + "/share/icons/hicolor/256x256/apps/velmorix.png").c_str()));
  EXPECT_EQ(icon.width, 256u);
  EXPECT_EQ(icon.height, 256u);
  icon.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(icon));
  ASSERT_TRUE(png_image_finish_read(&icon, nullptr, pixels.data(), 0, nullptr));
  int blue = 0, clear = 0;
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    blue += pixels[i + 3] > 0 && pixels[i + 2] > pixels[i] && pixels[i + 2] >= pixels[i + 1];
    clear += pixels[i + 3] == 0;
  }
  EXPECT_GT(blue, 256 * 256 / 4) << "an attractor in the Blue scheme";
  EXPECT_GT(clear, 256 * 256 / 10) << "on a transparent ground";

  const std::string dir = temporary_directory("installed-run");
  const std::string run = program_shell_command(prefix + "/bin/velmorix") + " --headless --clock=1700000000 '--keys=<idle 3000><Esc>' "
                          "--dump='" + dir + "' a </dev/null >/dev/null 2>&1";
  EXPECT_EQ(std::system(run.c_str()), 0) << run;
  EXPECT_TRUE(std::filesystem::exists(dir + "/0001.png")) << "the installed program drew";
}
