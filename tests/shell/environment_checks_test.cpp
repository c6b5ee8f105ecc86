// The three environment checks: the Windows question, the coprocessor warning, the no-VESA box.
#include "shell/environment_checks.h"

#include <fstream>
#include <vector>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/video.h"
#include "tests/screens/screen_text.h"
#include "tests/support.h"

namespace {

// Runs a check; returns the exit code it ended with, or -1 when it returned.
int exit_code_of(void (*check)()) {
  // A check ends the program by throwing ProgramExit. Catching it here lets the test go on to look
  // at the screen and the machine as the check left them.
  try {
    check();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  // -1 can't be mistaken for an ending, because the codes the tests expect from one are 0 and 1.
  return -1;
}

// The fields stand in the order of the numbers in the sound log. The defaulted comparison is what
// lets whole vectors of tones be compared below.
struct Tone {
  long start, hz, ms;
  bool operator==(const Tone&) const = default;
};
std::vector<Tone> tones_in(const std::string& log) {
  std::ifstream in(log);
  std::vector<Tone> tones;
  // The loop stops at the first group of three that can't be read in full, so a log that is empty
  // or can't be opened gives an empty vector.
  for (Tone t; in >> t.start >> t.hz >> t.ms;) tones.push_back(t);
  return tones;
}

// The screen during the buzz.
std::vector<std::string> buzz_rows;
// The mode has to be caught during the buzz: by the time the check has ended, the adapter is back
// in text mode 3.
int buzz_mode = 0;
// Runs as the on_delay hook, so it sees the screen while the check is pausing. Each call replaces
// the rows of the one before, which leaves the last pause on record.
void note_buzz(unsigned) {
  buzz_mode = adapter_mode();
  buzz_rows.clear();
  for (int row = 1; row <= 8; ++row) buzz_rows.push_back(trimmed(row_text(row)));
}

}  // namespace

TEST(CheckWindows, EveryAnswerGivesTheSameBuzzTextModeAndExitCodeOne) {
  struct Case {
    const char* name;
    const char* keys;
  };
  // In "yes<idle 5>n" the first three keys are there before the question and are thrown away, and
  // the n after the idle steps is the answer. The used-up script below shows that both groups were
  // taken.
  const Case cases[] = {
      {"a click", "<click>"},
      {"a click later", "<idle 40><click>"},
      {"a key", "<idle 3>n"},
      {"Esc", "<idle 1><Esc>"},
      {"an extended key, both its codes", "<idle 2><F1>"},
      {"keys typed before the question are no answer", "yes<idle 5>n"},
      {"nor are they before a click", "ab<click>"},
  };
  for (const Case& c : cases) {
    PlatformConfig config = with_keys(c.keys);
    config.windows = true;
    config.sound_log = temporary_directory("windows") + "/sound.log";
    config.on_delay = note_buzz;
    // Rows left from the previous case would let a case pass whose check never paused.
    buzz_rows.clear();
    power_on(config);
    EXPECT_EQ(exit_code_of(check_windows), 1) << c.name;
    EXPECT_EQ(adapter_mode(), 3) << c.name;
    EXPECT_TRUE(script_used_up()) << c.name << ": every key read, none left";
    EXPECT_EQ(buzz_mode, 0x12) << c.name;
    EXPECT_EQ(buzz_rows, (std::vector<std::string>{"", "Are you really trying to run this program under Windows?", "",
                                                   "     ╔═════╗     ╔════╗     ╔═══════╗",
                                                   "     ║ YES ║     ║ NO ║     ║ MAYBE ║",
                                                   "     ╚═════╝     ╚════╝     ╚═══════╝", "", ""}))
        << c.name;
    platform_stop();
    // The start is 0 in each case, whatever idle steps come before the answer. A second tone would
    // make the vectors differ in length.
    EXPECT_EQ(tones_in(config.sound_log), (std::vector<Tone>{{0, 40, 1000}})) << c.name;
  }
}

TEST(CheckWindows, OutsideWindowsNothingIsShownOrRead) {
  power_on();
  EXPECT_EQ(exit_code_of(check_windows), -1);
  // Row 2 is where the question stands when it is asked, so a blank there shows that it was not.
  EXPECT_EQ(trimmed(row_text(2)), "");
  platform_stop();
}

TEST(CheckCoprocessor, TheWarningThenEscEndsAndAnyOtherKeyGoesOn) {
  struct Case {
    const char* keys;
    int exit_code;
  };
  // Esc makes the check throw with code 1. With Enter or x it returns, which exit_code_of reports
  // as -1.
  for (const Case& c : {Case{"<Esc>", 1}, Case{"<Enter>", -1}, Case{"x", -1}}) {
    PlatformConfig config = with_keys(c.keys);
    config.fpu = false;
    power_on(config);
    EXPECT_EQ(exit_code_of(check_coprocessor), c.exit_code) << c.keys;
    EXPECT_TRUE(script_used_up()) << c.keys;
    EXPECT_EQ(adapter_mode(), 3) << c.keys << ": no mode change, the warning stays";
    EXPECT_EQ(trimmed(row_text(1)), "") << "an empty line first";
    EXPECT_EQ(trimmed(row_text(2)), "Floating point coprocessor not detected. This program is slow enough with");
    // Three paragraphs: their first lines flush left, the others indented by three spaces.
    for (int row = 2; row <= 9; ++row) {
      std::string line = row_text(row);
      // The paragraphs fill rows 2 to 4, 5 and 6, and 7 to 9.
      bool first = row == 2 || row == 5 || row == 7;
      // Searching backwards from position 0 can match nowhere but at 0, so this asks whether the
      // line starts with three blanks. It must do so exactly when it isn't a paragraph's first
      // line.
      EXPECT_EQ(line.rfind("   ", 0) == 0, !first) << row << ": " << line;
      EXPECT_NE(trimmed(line), "") << row;
      // The first character after the indent must not be blank, which makes the indent three
      // columns exactly and not merely three or more.
      EXPECT_NE(line[first ? 0 : 3], ' ') << row << ": " << line;
    }
    EXPECT_EQ(trimmed(row_text(10)), "") << "and an empty line after";
    EXPECT_EQ(console_row(), 11);
    std::string text;
    for (int row = 2; row <= 9; ++row) text += row_text(row);
    for (const char* word : {"Lyapunov", "Esc", "10 seconds", "novel"}) EXPECT_NE(text.find(word), std::string::npos) << word;
    platform_stop();
  }
}

TEST(CheckCoprocessor, WithOneNothingIsShownOrRead) {
  power_on();
  EXPECT_EQ(exit_code_of(check_coprocessor), -1);
  EXPECT_EQ(trimmed(row_text(2)), "");
  platform_stop();
}

TEST(VesaMissingNotice, TheGreenBoxThenAnyKeyGoesOnAndEscLeavesByTheExitPicture) {
  power_on(with_keys("x"));
  // Sets grey on black beforehand, so that the cells outside the box can be checked for 0x07 and a
  // box that colours too much is noticed.
  console_text_colour(7);
  vesa_missing_notice();
  const char* const box[] = {" ╔═══════════════════════════════╗ ", " ║      Any key to continue      ║ ",
                             " ║      Esc to quit program      ║ ", " ╚═══════════════════════════════╝ "};
  // Columns 23 to 57 are 35 cells: a frame of 33 with one blank cell in the box's colours on
  // either side.
  for (int row = 2; row <= 5; ++row) EXPECT_EQ(row_text(row, 23, 57), box[row - 2]) << row;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      bool in_box = row >= 2 && row <= 5 && column >= 23 && column <= 57;
      if (!in_box) {
        EXPECT_EQ(console_char(column, row), ' ') << column << "," << row;
      }
      // In 0x2A the high digit 2 is the green background and the low digit A the light green text.
      EXPECT_EQ(console_attribute(column, row), in_box ? 0x2A : 0x07) << column << "," << row;
    }
  }
  EXPECT_EQ(machine.attribute, 0x2A) << "the colours stay light green on green";
  EXPECT_EQ(machine.cursor_shape, CursorShape::Hidden);
  platform_stop();

  power_on(with_keys("<Esc><idle 3>q"));
  // The Esc answers the box and leads to the exit picture, which the q ends three idle steps
  // later. This way out gives code 0, unlike the two checks above, which end with 1.
  EXPECT_EQ(exit_code_of(vesa_missing_notice), 0);
  EXPECT_TRUE(script_used_up()) << "the exit picture took the last key";
  EXPECT_EQ(adapter_mode(), 3);
  platform_stop();
}
