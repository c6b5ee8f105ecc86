// cmake --install into a fresh prefix: the program, its manual page, desktop entry, icon, and the
// hack and its settings page where XScreenSaver and xsecurelock look.
#include <png.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support.h"

namespace {

// Each tag of an XScreenSaver settings file, by name, with its attributes.
struct Tag {
  std::string name;
  std::map<std::string, std::string> attributes;
};

// Two passes: tag_pattern takes a tag's name and everything up to its '>', then attribute_pattern
// picks the name="value" pairs out of that rest. `<number low="1" high="9">` becomes number with
// low 1 and high 9. A name has to start with a letter or an underscore, so closing tags and the
// `<?xml` line give no Tag.
std::vector<Tag> tags_of(const std::string& xml) {
  std::vector<Tag> tags;
  static const std::regex tag_pattern(R"re(<([A-Za-z_][-\w]*)([^>]*)>)re");
  // The raw string needs its own delimiter, re, because the pattern itself contains a parenthesis
  // followed by a quote, which would end a plain raw string early.
  static const std::regex attribute_pattern(R"re(([-\w]+)\s*=\s*"([^"]*)")re");
  for (std::sregex_iterator t(xml.begin(), xml.end(), tag_pattern), end; t != end; ++t) {
    Tag tag{(*t)[1], {}};
    // A named copy, since the regex iterator keeps iterators into the string it searches; it has
    // to live as long as the inner loop.
    const std::string inside = (*t)[2];
    for (std::sregex_iterator a(inside.begin(), inside.end(), attribute_pattern); a != end; ++a)
      tag.attributes[(*a)[1]] = (*a)[2];
    tags.push_back(tag);
  }
  return tags;
}

// Only builds the command; the caller runs it. The two macros must be string literals, as they are
// joined to their neighbours at compile time. Standard error is not redirected, so cmake's
// complaints still reach the test's output.
std::string install_into(const std::string& prefix) {
  return std::string("'" VELMORIX_CMAKE "' --install '" VELMORIX_BUILD_DIR "' --prefix '") + prefix + "' >/dev/null";
}

}  // namespace

TEST(Install, PutsTheProgramAndItsFilesUnderThePrefixAndTheProgramRuns) {
  const std::string prefix = temporary_directory("install") + "/usr";
  const std::string command = install_into(prefix);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const std::string manual = file_contents(prefix + "/share/man/man6/velmorix.6");
  // The last one is `\-\-headless` in the page itself: roff writes a literal minus as `\-`.
  for (const char* section : {".SH OPTIONS", ".SH KEYS", ".SH POSTERS", ".SH FILES", ".SH EXIT STATUS", "\\-\\-headless"})
    EXPECT_NE(manual.find(section), std::string::npos) << section;
  const std::string entry = file_contents(prefix + "/share/applications/velmorix.desktop");
  // The newline belongs to the search, so a value that goes on after velmorix does not match.
  EXPECT_NE(entry.find("Exec=velmorix\n"), std::string::npos);
  EXPECT_NE(entry.find("Icon=velmorix\n"), std::string::npos);

  // libpng's simplified reading goes in this order: version set in a zeroed structure, begin reads
  // the header and fills in the size, then format picks the layout. PNG_IMAGE_SIZE depends on both
  // size and format, so the buffer can be made only after that: 256 x 256 x 4 = 262144 bytes.
  png_image icon{};
  icon.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&icon, (prefix + "/share/icons/hicolor/256x256/apps/velmorix.png").c_str()));
  EXPECT_EQ(icon.width, 256u);
  EXPECT_EQ(icon.height, 256u);
  icon.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(icon));
  ASSERT_TRUE(png_image_finish_read(&icon, nullptr, pixels.data(), 0, nullptr));
  int blue = 0, clear = 0;
  // One step per RGBA pixel. Blue needs some opacity, more blue than red and at least as much blue
  // as green, so greys and white do not count; (0, 120, 120, 255) does.
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    blue += pixels[i + 3] > 0 && pixels[i + 2] > pixels[i] && pixels[i + 2] >= pixels[i + 1];
    clear += pixels[i + 3] == 0;
  }
  // More than 16384 of the 65536 pixels.
  EXPECT_GT(blue, 256 * 256 / 4) << "an attractor in the Blue scheme";
  EXPECT_GT(clear, 256 * 256 / 10) << "on a transparent ground";

  const std::string dir = temporary_directory("installed-run");
  // The single quotes around the keys keep the shell from taking < and > as redirections.
  const std::string run = program_shell_command(prefix + "/bin/velmorix") + " --headless --clock=1700000000 '--keys=<idle 3000><Esc>' "
                          "--dump='" + dir + "' a </dev/null >/dev/null 2>&1";
  EXPECT_EQ(std::system(run.c_str()), 0) << run;
  EXPECT_TRUE(std::filesystem::exists(dir + "/0001.png")) << "the installed program drew";
}

TEST(Install, PutsAHackAndItsSettingsWhereTheScreenSaversLook) {
  const std::string prefix = temporary_directory("install-hack") + "/usr";
  ASSERT_EQ(std::system(install_into(prefix).c_str()), 0);

  const std::filesystem::path hack = prefix + "/libexec/xscreensaver/velmorix";
  ASSERT_TRUE(std::filesystem::exists(hack));
  // A plain file passes as well; only a link with an absolute target fails.
  EXPECT_TRUE(!std::filesystem::is_symlink(hack) || std::filesystem::read_symlink(hack).is_relative())
      << "a link that moves with the prefix";
  // The same file after following links, so a separate copy of the program would fail here.
  EXPECT_TRUE(std::filesystem::equivalent(hack, prefix + "/bin/velmorix"));
  EXPECT_EQ(std::system((program_shell_command(hack.string()) + " --version >/dev/null").c_str()), 0);

  const std::string path = prefix + "/share/xscreensaver/config/velmorix.xml";
  const std::string xml = file_contents(path);
  ASSERT_FALSE(xml.empty()) << path;
  // tags_of would also accept broken XML, so this check is left to xmllint, which has to be on the
  // path.
  EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0) << "well-formed";

  std::map<std::string, std::vector<Tag>> by_name;
  for (const Tag& tag : tags_of(xml)) by_name[tag.name].push_back(tag);
  // Indexing by_name with a missing name adds an empty list, so the size is asserted before each
  // [0].
  ASSERT_EQ(by_name["screensaver"].size(), 1u);
  EXPECT_EQ(by_name["screensaver"][0].attributes["name"], "velmorix") << "named after the command";
  EXPECT_FALSE(by_name["screensaver"][0].attributes["_label"].empty());
  ASSERT_EQ(by_name["command"].size(), 1u);
  EXPECT_EQ(by_name["command"][0].attributes["arg"], "--root");
  const std::size_t description = xml.find("<_description>");
  ASSERT_NE(description, std::string::npos);
  // The distance counts the 14 characters of the opening tag too, so the text itself needs at
  // least 87.
  EXPECT_GT(xml.find("</_description>") - description, 100u);

  // The pace: the settings leave the option out at the default, and otherwise put the slider's
  // whole number for the %.
  ASSERT_EQ(by_name["number"].size(), 1u);
  std::map<std::string, std::string> slider = by_name["number"][0].attributes;
  EXPECT_EQ(slider["type"], "slider");
  EXPECT_EQ(slider["arg"], "--speed %");
  EXPECT_EQ(slider["default"], "30000") << "the pace of auto";
  // A missing bound would be an empty string here, on which std::stol throws, and the test fails.
  const long low = std::stol(slider["low"]), high = std::stol(slider["high"]);
  EXPECT_LT(low, 30000);
  EXPECT_GT(high, 30000);
  const std::string dir = temporary_directory("installed-paces");
  // Both ends of the slider must be paces the program accepts. The % is replaced as in the
  // settings, so a pace of 500 would give `--speed 500`, two words to the shell.
  for (long pace : {low, high}) {
    std::string option = slider["arg"];
    option.replace(option.find('%'), 1, std::to_string(pace));
    const std::string run = program_shell_command(hack.string()) + " " + option + " --headless '--keys=<idle 3000><Esc>' a "
                            "</dev/null >/dev/null 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << run;
  }

  // Only the tags and attributes that the settings files Debian ships use.
  const std::filesystem::path shipped = "/usr/share/xscreensaver/config";
  // The skip comes this late so that everything above is checked on machines without these files
  // too.
  if (!std::filesystem::is_directory(shipped)) GTEST_SKIP() << "no XScreenSaver settings files in " << shipped;
  // Holds tag names and, joined by a blank, tag and attribute: "number" and "number low". An
  // attribute is therefore known only for the tags it was seen on.
  std::set<std::string> known;
  for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
    // An installed velmorix.xml must not vouch for itself.
    if (entry.path().extension() != ".xml" || entry.path().filename() == "velmorix.xml") continue;
    for (const Tag& tag : tags_of(file_contents(entry.path()))) {
      known.insert(tag.name);
      for (const auto& [attribute, value] : tag.attributes) known.insert(tag.name + " " + attribute);
    }
  }
  ASSERT_FALSE(known.empty());
  for (const Tag& tag : tags_of(xml)) {
    EXPECT_TRUE(known.count(tag.name)) << "<" << tag.name << ">";
    for (const auto& [attribute, value] : tag.attributes)
      EXPECT_TRUE(known.count(tag.name + " " + attribute)) << "<" << tag.name << " " << attribute << ">";
  }
}
