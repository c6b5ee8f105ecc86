// Which command lines select automatic mode, and what selecting it does.
#include <vector>

#include "fractal/image_parameters.h"
#include "fractal/run_flags.h"
#include "platform/console.h"
#include "shell/program.h"
#include "tests/support.h"

// Between them the cases fix the rule: an a or A counts at the first or second character of the
// first or second argument. Hence "xa" selects automatic mode and "xxa" does not, and an a in the
// third argument is ignored. Bit 7 is ignored too: 0xE1 is 0x61, a small a, with bit 7 set, and
// 0xC1 is 0x41, a capital A, likewise.
TEST(CommandLine, AutomaticModeFromTheFirstTwoCharactersOfTheFirstTwoArguments) {
  struct Case {
    std::vector<const char*> arguments;
    bool automatic;
  };
  const Case cases[] = {
      {{}, false},           {{"a"}, true},          {{"A"}, true},        {{"-a"}, true},
      {{"/A"}, true},        {{"ab"}, true},         {{"xa"}, true},       {{"xxa"}, false},
      {{"x", "a"}, true},    {{"x", "y", "a"}, false}, {{"\xE1"}, true},   {{"\xC1x"}, true},
      {{""}, false},         {{"q", "-A"}, true},    {{"bb", "cc"}, false},
  };
  for (const Case& c : cases) {
    power_on();
    // The program's name takes argv[0], so a case's first argument arrives as argv[1].
    std::vector<const char*> argv{"velmorix"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    read_command_line(static_cast<int>(argv.size()), argv.data());
    std::string shown;
    for (const char* a : c.arguments) shown += std::string("'") + a + "' ";
    EXPECT_EQ(automatic_mode, c.automatic ? 1 : 0) << shown;
    EXPECT_EQ(image.x0, c.automatic ? 0.1 : 0.0) << shown;
    EXPECT_EQ(image.y0, c.automatic ? 0.1 : 0.0) << shown;
    platform_stop();
  }
}

TEST(CommandLine, AutomaticModeHidesTheCursorAndClearsTheScreen) {
  power_on();
  // Without this text the blank at column 1, row 1 would prove nothing, since it could have been
  // blank from the start.
  console_write("left over");
  const char* argv[] = {"velmorix", "a", "a"};
  read_command_line(3, argv);
  EXPECT_EQ(console_char(1, 1), ' ');
  EXPECT_EQ(console_column(), 1);
  EXPECT_EQ(console_row(), 1);
  platform_stop();
}
