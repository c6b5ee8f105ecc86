// The numeric field: which keys it takes, what it shows, and the value it returns.
#include "dialogues/field_editor.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "fractal/run_flags.h"
#include "tests/screens/screen_text.h"
#include "tests/support.h"

namespace {

// What one run of the field leaves behind, gathered while the platform is up except for the beeps,
// which come from its sound log.
struct FieldRun {
  double result;
  std::string shown;  // from the field's first column to the end of its row
  int beeps;
  int restart;
};

// Powers on a fresh machine for each key script. The screen and restart_requested are read before
// platform_stop, the log after it.
FieldRun run_field(const std::string& keys, double default_value) {
  std::string log = temporary_directory("field") + "/sound.log";
  PlatformConfig config = with_keys(keys);
  config.sound_log = log;
  power_on(config);
  FieldRun run{};
  run.result = edit_number(10, 5, 15, default_value);
  run.shown = text_at(10, 5);
  run.restart = restart_requested;
  platform_stop();
  run.beeps = beeps_in(log);
  return run;
}

}  // namespace

TEST(FieldEditor, KeySequencesGiveTheirValueAndLeaveTheFieldShowingIt) {
  // Enter alone must return the default itself, not the rounded text that the field displays.
  const double third = 1.0 / 3.0;  // printed with 15 decimals it is not the same number
  struct Case {
    const char* keys;
    double default_value;
    double result;
    const char* shown;
    int beeps;
    int restart;
  };
  // Each rejected entry costs two beeps, so 1.2.3 and a lone minus sign make four before the 7 is
  // taken. Of fifteen typed digits the field keeps fourteen, which gives 12345678901234. Unusable
  // characters are dropped without a beep, so 3e 5 becomes 35, and Esc returns 0 with a restart
  // requested.
  const Case cases[] = {
      {"<Enter>", third, third, " 0.333333333333333 [default]", 0, 0},
      {"<Backspace><Enter>", 0.1, 0.1, " 0.100000000000000 [default]", 0, 0},
      {"123456789012345<Enter>", 0.1, 12345678901234.0, "12345678901234", 0, 0},
      {"5<Backspace><Enter>", -2.5, -2.5, "-2.500000000000000 [default]", 0, 0},
      {"12<Backspace><Backspace>9<Enter>", 0.1, 9.0, "9", 0, 0},
      {"5.<Enter>", 0.1, 5.0, "5.", 0, 0},
      {".5<Enter>", 0.1, 0.5, ".5", 0, 0},
      {"+.5<Enter>", 0.1, 0.5, "+.5", 0, 0},
      {"-0<Enter>", 0.1, -0.0, "-0", 0, 0},
      {"1-<Enter><Enter>", 0.1, 0.1, " 0.100000000000000 [default]", 2, 0},
      {"1-<Enter>5<Backspace><Enter>", 0.1, 0.1, " 0.100000000000000 [default]", 2, 0},
      {"1.2.3<Enter>-<Enter>7<Enter>", 0.1, 7.0, "7", 4, 0},
      {"ae<Space>,x<Enter>", 0.1, 0.1, " 0.100000000000000 [default]", 0, 0},
      {"3e<Space>5<Enter>", 0.1, 35.0, "35", 0, 0},
      {"<Left>4<Enter>", 0.1, 4.0, "4", 0, 0},  // 0 and 'K': neither is taken
      {"12<Esc>", 0.1, 0.0, "12", 0, 1},
  };
  for (const Case& c : cases) {
    FieldRun run = run_field(c.keys, c.default_value);
    // Comparing bits tells -0.0 from 0.0, which == would treat as equal, and demands the default
    // back exactly.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(run.result), std::bit_cast<std::uint64_t>(c.result))
        << c.keys << " gave " << run.result;
    EXPECT_EQ(run.shown, c.shown) << c.keys;
    EXPECT_EQ(run.beeps, c.beeps) << c.keys;
    EXPECT_EQ(run.restart, c.restart) << c.keys;
  }
}

// What the field shows during the one-second wait after a rejected entry.
std::vector<std::string> shown_while_waiting;
// Called for delays of other lengths too; the length of 1000 ms picks out the wait after a
// rejection.
void note_field(unsigned ms) {
  if (ms == 1000) shown_while_waiting.push_back(text_at(10, 5));
}

// Two bad entries in a row must each show the message, and the final Enter on an empty field still
// returns the default.
TEST(FieldEditor, ARejectedEntrySaysSoForASecond) {
  shown_while_waiting.clear();
  PlatformConfig config = with_keys("1-<Enter>+<Enter><Enter>");
  config.on_delay = note_field;
  power_on(config);
  EXPECT_EQ(edit_number(10, 5, 15, 0.25), 0.25);
  const std::vector<std::string> expected{"Not a valid float", "Not a valid float"};
  EXPECT_EQ(shown_while_waiting, expected);
  platform_stop();
}
