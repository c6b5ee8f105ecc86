// The screen saver's options: the spellings the daemons use, the window they name, and the
// ids and companions that are refused.
#include <cstdlib>
#include <optional>

#include "shell/options.h"
#include "tests/support.h"

namespace {

// ok starts out false, and error has a meaning just when parsing fails.
struct Parsed {
  bool ok = false;
  Options options;
  std::string error;
};

// Parses the arguments with XSCREENSAVER_WINDOW set to `named`, or unset.
Parsed parse(std::vector<std::string> arguments, std::optional<std::string> named = std::nullopt) {
  // The variable belongs to the whole process, so it is set or removed on each call. Otherwise one
  // inherited from the shell or left by an earlier call would decide the result.
  if (named) setenv("XSCREENSAVER_WINDOW", named->c_str(), 1);
  else unsetenv("XSCREENSAVER_WINDOW");
  arguments.insert(arguments.begin(), "velmorix");
  std::vector<char*> argv;
  // The pointers lead into the strings of arguments, so that vector must not change from here
  // until parsing is done.
  for (std::string& a : arguments) argv.push_back(a.data());
  Parsed parsed;
  parsed.ok = parse_options(static_cast<int>(argv.size()), argv.data(), parsed.options, parsed.error);
  // Removed again so that code run later in this process doesn't take a test's window for its own.
  unsetenv("XSCREENSAVER_WINDOW");
  return parsed;
}

}  // namespace

TEST(HackOptions, TheDaemonsSpellingsNameTheWindow) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> named;
    unsigned long window;  // 0: the root window
  };
  // 0x1FFFFFFF is the highest id accepted, since X keeps the top three bits of a 32-bit id at
  // zero. An empty variable counts as unset and leaves the root window, and an id given on the
  // command line wins over the variable.
  const Case cases[] = {
      {{"--window-id=0x400008"}, std::nullopt, 0x400008},
      {{"--window-id", "0x400EE5"}, std::nullopt, 0x400EE5},  // the settings program's preview
      {{"-window-id", "4194305"}, std::nullopt, 4194305},
      {{"-window-id=0X1FFFFFFF"}, std::nullopt, 0x1FFFFFFF},
      {{"--root"}, std::nullopt, 0},
      {{"-root"}, "0x400008", 0x400008},  // XScreenSaver writes hex
      {{"--root"}, "4194305", 4194305},   // xsecurelock decimal
      {{"--root"}, "", 0},
      {{"--window-id=77", "--root"}, "0x400008", 77},
  };
  for (const Case& c : cases) {
    Parsed parsed = parse(c.arguments, c.named);
    ASSERT_TRUE(parsed.ok) << c.arguments[0] << ": " << parsed.error;
    EXPECT_TRUE(parsed.options.platform.hack) << c.arguments[0];
    EXPECT_EQ(parsed.options.platform.foreign_window, c.window) << c.arguments[0];
    // The options and their values are taken out, the separate value in "--window-id 0x400EE5"
    // included. Otherwise the program would go on to read them as its own arguments.
    EXPECT_EQ(parsed.options.arguments, std::vector<std::string>{"velmorix"}) << "nothing left for the program";
  }
  // Without them the window is the program's own, whatever the environment says.
  Parsed plain = parse({"a"}, "0x400008");
  ASSERT_TRUE(plain.ok);
  // The variable alone doesn't make the program a screen saver; it is looked at when --root asks
  // for it.
  EXPECT_FALSE(plain.options.platform.hack);
  EXPECT_TRUE(parse({"--fullscreen", "a"}).options.platform.fullscreen);
}

TEST(HackOptions, BadIdsAndCompanionsAreRefusedInOneLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> named;
    std::string said;
  };
  // Zero is refused because it stands for the root window in the options. "-5" and " 5" are forms
  // that strtoul would accept, the number of twenty nines is beyond 64 bits, and 0x20000000 is one
  // past the highest id. In the last three cases each option is good by itself and the pair is
  // refused.
  const Case cases[] = {
      {{"--window-id=abc"}, std::nullopt, "--window-id wants an X window id"},
      {{"--window-id=0"}, std::nullopt, "not '0'"},
      {{"--window-id=0x"}, std::nullopt, "not '0x'"},
      {{"--window-id=0x20000000"}, std::nullopt, "not '0x20000000'"},
      {{"--window-id=99999999999999999999"}, std::nullopt, "--window-id"},
      {{"--window-id=-5"}, std::nullopt, "--window-id"},
      {{"--window-id= 5"}, std::nullopt, "--window-id"},
      {{"--window-id=0x40 0008"}, std::nullopt, "--window-id"},
      {{"--window-id"}, std::nullopt, "--window-id needs a value"},
      {{"-window-id"}, std::nullopt, "--window-id needs a value"},
      {{"--root=yes"}, std::nullopt, "--root takes no value"},
      {{"--root"}, "window", "XSCREENSAVER_WINDOW wants an X window id"},
      {{"--root"}, "0x0", "XSCREENSAVER_WINDOW"},
      {{"--root", "--headless"}, std::nullopt, "--headless"},
      {{"--headless", "--window-id=5"}, std::nullopt, "--headless"},
      {{"--root", "--fullscreen"}, std::nullopt, "--fullscreen"},
  };
  for (const Case& c : cases) {
    Parsed parsed = parse(c.arguments, c.named);
    EXPECT_FALSE(parsed.ok) << c.arguments[0];
    // said is a fragment that must occur somewhere in the message, so the wording around it is
    // free to change.
    EXPECT_NE(parsed.error.find(c.said), std::string::npos) << c.arguments[0] << ": " << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  }
}
