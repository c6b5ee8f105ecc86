// Every way out of the velmorix binary, headless, with its exit code.
#include <fstream>

#include "tests/support.h"

// Each case runs the real program as a process of its own. In "xt<Esc><Esc>q" the x passes the
// notice or warning, t the title, the first Esc the help, the second Esc the menu or box, and q
// the exit picture. Automatic mode shows no exit picture, so its scripts end without a q.
TEST(ExitCodes, EveryWayOut) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int exit_code;
  };
  // t ends the title, Esc the help pages, q the exit picture.
  const Case cases[] = {
      {"Esc in the mode menu, then the exit picture", {"--keys=t<Esc><Esc>q"}, 0},
      {"Esc at the start-up notice of no VESA", {"--no-vesa", "--keys=<Esc>"}, 0},
      {"Esc in the no-VESA box, then the exit picture", {"--no-vesa", "--keys=xt<Esc><Esc>q"}, 0},
      {"Esc during an automatic picture", {"a", "--keys=<idle 1000><Esc>"}, 0},
      {"the same without VESA", {"a", "--no-vesa", "--keys=<idle 1000><Esc>"}, 0},
      {"a click at the Windows question", {"--windows", "--keys=<click>"}, 1},
      {"a key there, automatic mode", {"a", "--windows", "--keys=<idle 1>x"}, 1},
      {"Esc at the coprocessor warning", {"--no-fpu", "--keys=<Esc>"}, 1},
      {"the same in automatic mode", {"a", "--no-fpu", "--keys=<Esc>"}, 1},
      {"past the warning, Esc in the mode menu", {"--no-fpu", "--keys=xt<Esc><Esc>q"}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"--headless"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    RunResult run = run_velmorix(arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.name << "\n" << run.stderr_text;
    // Nothing may be written to the error stream on any of these ways out, those with code 1
    // included.
    EXPECT_EQ(run.stderr_text, "") << c.name;
  }
}

TEST(ExitCodes, TheWindowsBuzzIsInTheSoundLog) {
  std::string log = temporary_directory("buzz") + "/sound.log";
  // The a and b come before the question and are no answer to it; the c does answer.
  RunResult run = run_velmorix({"--headless", "--windows", "--keys=ab<idle 20>c", "--sound-log=" + log});
  EXPECT_EQ(run.exit_code, 1);
  std::ifstream in(log);
  long start = -1, hz = 0, ms = 0;
  in >> start >> hz >> ms;
  EXPECT_EQ(hz, 40);
  EXPECT_EQ(ms, 1000);
  // After one complete entry, a further read has to fail at the end of the file.
  EXPECT_FALSE(in >> start) << "one tone only";
}
