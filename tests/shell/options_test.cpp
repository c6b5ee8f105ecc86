// The -- options: bad ones are named, with the usage, and exit code 2.
#include <filesystem>
#include <fstream>

#include "tests/support.h"

// Runs the program with many command lines and checks its exit code and what it prints. Refused
// ones must end with code 2 and a message that names the culprit; accepted ones must end with 0.
// Most tests walk a table of cases, so a new option is usually covered by one more row. Cases that
// go on to run get --headless and a key script that ends in Esc, because automatic mode would
// otherwise wait for keys.
TEST(Options, BadOptionsAreNamedWithTheUsage) {
  struct Case {
    std::vector<std::string> arguments;
    std::string named;
  };
  // The second string is what the message must name, which is not always what was typed: --keys
  // without --headless is answered by naming --headless, and -window-id with one dash by
  // --window-id. The "a" in most rows is a valid command, which leaves the option as the only
  // thing to refuse.
  const Case cases[] = {
      {{"--frobnicate", "a"}, "--frobnicate"},
      {{"--vram-kb=lots", "a"}, "--vram-kb"},
      {{"--vram-kb=-64", "a"}, "--vram-kb"},
      {{"--window-kb=32", "a"}, "--window-kb"},
      {{"--granularity-kb=65", "a"}, "--granularity-kb"},
      {{"--vesa-modes=101,xyz", "a"}, "--vesa-modes"},
      {{"--vesa-modes=", "a"}, "--vesa-modes"},
      {{"--clock=soon", "--headless", "a"}, "--clock"},
      {{"--headless", "--keys=<Bogus>", "a"}, "<Bogus>"},
      {{"--headless", "--keys-file=/nonexistent/keys", "a"}, "/nonexistent/keys"},
      {{"--keys=x", "a"}, "--headless"},
      {{"--headless=yes", "a"}, "--headless"},
      {{"--dump", "--headless", "a"}, "--dump"},
      {{"--dump=", "--headless", "a"}, "--dump"},
      {{"--speed=99", "a"}, "--speed"},
      {{"--speed=1000000001", "a"}, "--speed"},
      {{"--speed=fast", "a"}, "--speed"},
      {{"--speed=", "a"}, "--speed"},
      {{"--speed", "a"}, "--speed"},
      {{"--threads=0", "a"}, "--threads"},
      {{"--threads=257", "a"}, "--threads"},
      {{"--threads=two", "a"}, "--threads"},
      {{"--threads", "a"}, "--threads"},
      {{"--window-id=zero"}, "--window-id"},
      {{"-window-id", "0"}, "--window-id"},
      {{"--root", "--headless"}, "--headless"},
      // A word where a command could stand, unless the first two select automatic mode.
      {{"rendre"}, "'rendre' is no command: did you mean 'velmorix render'?"},
      {{"--headless", "rnder", "--keys=<Esc>"}, "did you mean 'velmorix render'?"},
      {{"x", "y", "a"}, "'x' is no command (velmorix a: automatic mode; velmorix render: posters)"},
      {{"--headless", "render"}, "render comes first"},
  };
  for (const Case& c : cases) {
    RunResult result = run_velmorix(c.arguments);
    EXPECT_EQ(result.exit_code, 2) << c.named;
    // Only the first line is searched for the name, since the usage below it may list the same
    // option. Without a newline the whole text counts as the first line.
    std::string first_line = result.stderr_text.substr(0, result.stderr_text.find('\n'));
    EXPECT_NE(first_line.find(c.named), std::string::npos) << result.stderr_text;
    EXPECT_NE(result.stderr_text.find("usage: velmorix"), std::string::npos) << result.stderr_text;
  }
}

// Neither gets --headless or a key script, so both have to end by themselves.
TEST(Options, HelpAndVersionEndAtOnce) {
  EXPECT_EQ(run_velmorix({"--help"}).exit_code, 0);
  EXPECT_EQ(run_velmorix({"--version"}).exit_code, 0);
}

TEST(Options, WordsThatSelectAutomaticModeAreNoUnknownCommand) {
  // Each of these has an a or A in its first two words; "x y a" in the table above has it only in
  // the third and is refused. The first item spells out its type, from which the type of the whole
  // list is deduced.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"a"}, {"xa"}, {"random"}, {"x", "auto"}, {"Ab", "b"}}) {
    std::vector<std::string> arguments{"--headless", "--keys=<idle 10><Esc>"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    RunResult run = run_velmorix(arguments);
    EXPECT_EQ(run.exit_code, 0) << words[0] << run.stderr_text;
  }
}

#ifndef _WIN32
// Goes through the shell to catch standard output in a file.
TEST(Options, TheProgramsHelpAndThePostersNameEachOther) {
  const std::string dir = temporary_directory("help");
  const struct {
    const char* words;
    // "velmorix --help" is not contained in "velmorix render --help", so neither help can pass by
    // naming only itself.
    const char* named;
  } cases[] = {
      {"--help", "velmorix render --help"},
      {"render --help", "velmorix --help"},
      {"render --version", "velmorix 0.1.0"},
  };
  for (const auto& c : cases) {
    const std::string command = program_shell_command() + " " + c.words + " >'" + dir + "/out'";
    EXPECT_EQ(std::system(command.c_str()), 0) << c.words;
    EXPECT_NE(file_contents(dir + "/out").find(c.named), std::string::npos) << c.words << ": " << file_contents(dir + "/out");
  }
  std::filesystem::remove_all(dir);
}
#endif

TEST(Options, OutputsThatCannotBeWrittenAreRefusedBeforeAnythingRuns) {
  std::string dir = temporary_directory("outputs");
  // A plain file in the place of a folder makes the paths below it impossible even for root, whom
  // missing permissions would not stop.
  std::ofstream(dir + "/file") << "not a directory";
  struct Case {
    std::string option;
    const char* message;
  };
  // In order: dumps below a plain file, dumps into the file itself, a log in a folder that does
  // not exist, and a folder given as the log.
  const Case cases[] = {
      {"--dump=" + dir + "/file/dumps", "cannot write the dumps to"},
      {"--dump=" + dir + "/file", "cannot write the dumps to"},
      {"--sound-log=" + dir + "/missing/sound.log", "cannot write the sound log"},
      {"--sound-log=" + dir, "cannot write the sound log"},
  };
  for (const Case& c : cases) {
    RunResult result = run_velmorix({"--headless", "--keys=<Esc>", c.option, "a"});
    EXPECT_EQ(result.exit_code, 2) << c.option;
    EXPECT_NE(result.stderr_text.find(c.message), std::string::npos) << result.stderr_text;
    // A message about the key script would mean that the run had begun.
    EXPECT_EQ(result.stderr_text.find("key script"), std::string::npos) << "nothing ran";
  }
  // The counterpart: a dump folder two levels deep that does not exist yet is accepted, and no
  // probe file may be left in it.
  RunResult fine = run_velmorix({"--headless", "--keys=<Esc>", "--dump=" + dir + "/new/dumps", "a"});
  EXPECT_EQ(fine.exit_code, 0) << fine.stderr_text;
  EXPECT_FALSE(std::filesystem::exists(dir + "/new/dumps/.velmorix-probe"));
}
