// Windows' screen-saver arguments: every spelling Windows uses, what is refused, and the
// program's own options they become.
#include "shell/options.h"
#include "shell/saver_arguments.h"
#include "tests/support.h"

// Checks how a screen-saver command line becomes the program's own options, calling the functions
// directly without starting the program. The name decides whether these arguments apply;
// parse_saver_arguments then turns them into a SaverCommand or a one-line error, and saver_options
// turns the command and the kept speed into words for parse_options. The last test follows that
// whole path, since the words are of use only if the real parser accepts them.
TEST(SaverArguments, OnlyAScrNameMakesTheProgramAScreenSaver) {
  EXPECT_TRUE(named_as_saver("C:\\windows\\system32\\velmorix.scr"));
  EXPECT_TRUE(named_as_saver("VELMORIX.SCR"));
  EXPECT_TRUE(named_as_saver("/tmp/velmorix.Scr"));
  EXPECT_FALSE(named_as_saver("velmorix.exe"));
  EXPECT_FALSE(named_as_saver("velmorix"));
  EXPECT_FALSE(named_as_saver(".scr"));
  EXPECT_FALSE(named_as_saver("velmorix.scr.exe"));
}

TEST(SaverArguments, WindowsSpellingsAreUnderstood) {
  struct Case {
    std::vector<std::string> arguments;
    SaverAction action;
    // The window's number in decimal, given after a colon or as the next argument; 0 stands for
    // none. The largest accepted here is 4294967295, the top of 32 bits.
    unsigned long window;
    // What follows the saver's own arguments, handed on unchanged and in order. In "/c --stats"
    // the second word is such an option and is not taken for a window.
    std::vector<std::string> extra;
  };
  const Case cases[] = {
      {{}, SaverAction::Configure, 0, {}},  // Windows' own meaning of no argument
      {{"/s"}, SaverAction::Show, 0, {}},
      {{"/S"}, SaverAction::Show, 0, {}},
      {{"-s"}, SaverAction::Show, 0, {}},
      {{"/p", "1234"}, SaverAction::Preview, 1234, {}},
      {{"/P:65652"}, SaverAction::Preview, 65652, {}},
      {{"-p", "4294967295"}, SaverAction::Preview, 4294967295ul, {}},
      {{"/c"}, SaverAction::Configure, 0, {}},
      {{"/C:591730"}, SaverAction::Configure, 591730, {}},
      {{"/c", "77"}, SaverAction::Configure, 77, {}},
      {{"/c:"}, SaverAction::Configure, 0, {}},
      {{"/a", "99"}, SaverAction::Password, 99, {}},  // the old password change: a no-op
      {{"/s", "--stats"}, SaverAction::Show, 0, {"--stats"}},
      {{"/p:5", "--speed=max", "--threads=2"}, SaverAction::Preview, 5, {"--speed=max", "--threads=2"}},
      {{"/c", "--stats"}, SaverAction::Configure, 0, {"--stats"}},
  };
  for (const Case& c : cases) {
    std::string said = c.arguments.empty() ? "(none)" : c.arguments[0];
    // A new command for each row, so a window or option left from the row before cannot make this
    // one pass.
    SaverCommand command;
    std::string error;
    ASSERT_TRUE(parse_saver_arguments(c.arguments, command, error)) << said << ": " << error;
    EXPECT_EQ(command.action, c.action) << said;
    EXPECT_EQ(command.window, c.window) << said;
    EXPECT_EQ(command.extra, c.extra) << said;
  }
}

TEST(SaverArguments, OthersAreRefusedInOneLine) {
  struct Case {
    std::vector<std::string> arguments;
    // The message quotes the part that was wrong, not always the first argument: "/p:12a" is
    // refused for '12a', and "/p 5 6" for '6', as one window is already given.
    std::string said;
  };
  const Case cases[] = {
      {{"a"}, "not 'a'"},  // never the program's own automatic switch
      {{"/x"}, "not '/x'"},
      {{"/"}, "not '/'"},
      {{"/scr"}, "not '/scr'"},
      {{"s"}, "not 's'"},
      {{"/p"}, "/p wants the window"},
      {{"/p", "--stats"}, "/p wants the window"},
      {{"/p:"}, "/p wants the window"},
      {{"/p", "0"}, "not '0'"},
      {{"/p", "0x1234"}, "not '0x1234'"},
      {{"/p", "-5"}, "not '-5'"},
      {{"/p", "4294967296"}, "not '4294967296'"},
      {{"/p:12a"}, "not '12a'"},
      {{"/c:x"}, "not 'x'"},
      {{"/s:5"}, "/s takes no window"},
      {{"/s", "5"}, "not '5'"},
      {{"/p", "5", "6"}, "not '6'"},
      {{"/s", "a"}, "not 'a'"},
  };
  for (const Case& c : cases) {
    SaverCommand command;
    std::string error;
    EXPECT_FALSE(parse_saver_arguments(c.arguments, command, error)) << c.arguments[0];
    EXPECT_NE(error.find(c.said), std::string::npos) << c.arguments[0] << ": " << error;
    EXPECT_EQ(error.rfind("velmorix: ", 0), 0u) << error;
    // The error must come without a line end, even a closing one.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// What the show and the preview become passes the program's own parser as the screen-saver
// hack's automatic mode, at the pace of the settings unless an option after them says otherwise.
TEST(SaverArguments, ShowAndPreviewBecomeTheHackAtTheSetPace) {
  struct Case {
    std::vector<std::string> arguments;
    // The pace from the settings, as text; pace below is what the parser must make of it. An
    // option in the arguments wins: with "7500" set, "/p:77 --speed=60000" gives 60000.
    std::string speed;
    unsigned long window;
    long pace;
  };
  const Case cases[] = {
      {{"/s"}, "7500", 0, 7500},
      {{"/s"}, "max", 0, speed_max},
      {{"/p", "4194305"}, "auto", 4194305, speed_auto},
      {{"/p:77", "--speed=60000"}, "7500", 77, 60000},
  };
  for (const Case& c : cases) {
    SaverCommand command;
    std::string error;
    ASSERT_TRUE(parse_saver_arguments(c.arguments, command, error)) << error;
    // The parser is given a full argv, so the program's name comes first and the options start at
    // index 1.
    std::vector<std::string> words{"velmorix.scr"};
    for (const std::string& option : saver_options(command, c.speed)) words.push_back(option);
    std::vector<char*> argv;
    // These pointers lead into the strings of words, so they are taken only once words is
    // complete: adding to it later could move the strings and leave the pointers dangling.
    for (std::string& word : words) argv.push_back(word.data());
    // Cleared so that a value in the tester's own environment cannot stand in for the window
    // expected from the arguments.
    unsetenv("XSCREENSAVER_WINDOW");
    Options options;
    ASSERT_TRUE(parse_options(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
    EXPECT_TRUE(options.platform.hack) << c.arguments[0];
    EXPECT_FALSE(options.platform.fullscreen) << c.arguments[0];
    EXPECT_EQ(options.platform.foreign_window, c.window) << c.arguments[0];
    EXPECT_EQ(options.platform.speed, c.pace) << c.arguments[0];
    EXPECT_EQ(options.arguments, std::vector<std::string>{"velmorix.scr"}) << "no word for the program to read";
  }
  SaverCommand settings;
  // Showing the settings runs no picture, so even a set speed of "max" yields no options.
  settings.action = SaverAction::Configure;
  EXPECT_TRUE(saver_options(settings, "max").empty());
}
