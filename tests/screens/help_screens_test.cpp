// The introduction and sample-parameters pages: their layout and their keys.
#include "screens/help_screens.h"

#include "platform/keyboard.h"
#include "platform/program.h"
#include "tests/screens/screen_text.h"
#include "tests/support.h"

namespace {

const char* const introduction_title = "Latööcarfian Dreams of Velmorix";
const char* const sample_title = "Latööcarfian Dreams Sample Parameters";

// Runs the help pages; returns whether they returned (rather than waited for a key).
bool run_help(const std::string& keys) {
  // The script's end surfaces as ProgramExit thrown out of help_screens, so false means the page
  // was still waiting for a key. In both outcomes the machine stays powered on with the last page
  // showing; the caller reads the screen and then calls platform_stop.
  power_on(with_keys(keys));
  try {
    help_screens();
  } catch (const ProgramExit&) {
    return false;
  }
  return true;
}

// Row 3 inside the frame, without the blanks around the title.
std::string page_title() {
  std::string row = trimmed(row_text(3, 6, 76));
  // Row 3 must hold some text: on a blank row find_first_not_of gives npos and substr throws
  // std::out_of_range.
  return row.substr(row.find_first_not_of(' '));
}

}  // namespace

TEST(HelpScreens, TabShowsTheSamplesAndEscOnTheIntroductionLeaves) {
  struct Case {
    const char* keys;
    bool returned;
    const char* title;
  };
  // Esc depends on the page: on the samples it goes back to the introduction, and only there does
  // it leave. So "<Tab><Esc><Tab><Esc><Esc>" needs its third Esc to return, while the same script
  // without it ends waiting on the introduction. Other keys change nothing on either page.
  const Case cases[] = {
      {"", false, introduction_title},
      {"<Tab>", false, sample_title},
      {"<Tab><Esc>", false, introduction_title},
      {"<Tab><Esc><Tab>", false, sample_title},
      {"<Tab><Esc><Tab><Esc>", false, introduction_title},
      {"<Tab><Esc><Tab><Esc><Esc>", true, introduction_title},
      {"<Enter><Backspace>q<F1><Space>", false, introduction_title},
      {"<Tab><Enter><Tab><Backspace>x<F10>", false, sample_title},
      {"<Esc>x", true, introduction_title},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_help(c.keys), c.returned) << c.keys;
    EXPECT_EQ(page_title(), c.title) << c.keys;
    if (c.returned) {
      // A return must consume no more than the Esc that caused it: after "<Esc>x" the x is still
      // waiting, after the other returning script nothing is.
      EXPECT_EQ(kb_hit(), std::string(c.keys) == "<Esc>x") << c.keys << ": keys left over";
    }
    platform_stop();
  }
}

TEST(HelpScreens, IntroductionLayout) {
  power_on();
  // Background 4 under the default foreground 7 gives attribute 0x47, a value the help page does
  // not use, so the check at column 1 shows whether the page painted outside its box.
  console_background(4);
  console_clear();
  // No keys are scripted, so the exception comes from the first key read, when the page is
  // complete.
  EXPECT_THROW(help_screens(), ProgramExit);
  EXPECT_EQ(row_text(2, 3, 78), " ╔══════════════════════════════════╡¥╞═══════════════════════════════════╗ ");
  EXPECT_EQ(row_text(24, 3, 78), " ╚════════════════════════════════════════════════════════════════════════╝ ");
  EXPECT_EQ(console_attribute(1, 1), 0x47) << "outside the box the screen stays";
  EXPECT_EQ(console_attribute(4, 2), 0x19) << "light blue on blue";
  // row_text counts screen columns, not bytes: the title's 31 characters fill columns 25 to 55
  // although each ö takes two bytes in UTF-8.
  EXPECT_EQ(row_text(3, 25, 55), introduction_title);
  EXPECT_EQ(console_attribute(25, 3), 0x1B);
  struct Paragraph {
    int first_row, last_row, attribute;
  };
  // Interactive mode, automatic mode, patience: each row filled, the first one indented.
  for (const Paragraph& p : {Paragraph{4, 10, 0x1A}, Paragraph{11, 20, 0x1E}, Paragraph{21, 22, 0x1A}}) {
    for (int row = p.first_row; row <= p.last_row; ++row) {
      // A first row starts at column 9, so columns 5 to 8 must be four blanks; the other rows
      // start at column 6 and leave just column 5 blank. The expected width, column - 5, gives 4
      // and 1.
      int column = row == p.first_row ? 9 : 6;
      EXPECT_EQ(row_text(row, 5, column - 1), std::string(column - 5, ' ')) << "row " << row;
      EXPECT_NE(console_char(column, row), ' ') << "row " << row;
      EXPECT_EQ(console_attribute(column, row), p.attribute) << "row " << row;
      // Column 77 is the frame and column 76 a margin, so text may reach column 75 at most.
      EXPECT_EQ(row_text(row, 76, 78), " ║ ") << "row " << row << " keeps clear of the frame";
    }
  }
  EXPECT_EQ(text_at(9, 4).substr(0, 17), "INTERACTIVE MODE:");
  EXPECT_EQ(trimmed(row_text(11, 9, 76)), "AUTOMATIC MODE: Enter \"velmorix a\" at the DOS prompt. The program");
  EXPECT_EQ(text_at(9, 21).substr(0, 11), "BE PATIENT.");
  EXPECT_EQ(trimmed(row_text(23, 6, 76)), "Press Esc now to proceed:          Or press Tab for sample parameters:");
  EXPECT_EQ(console_attribute(6, 23), 0x1B);
  platform_stop();
}

TEST(HelpScreens, SampleParametersLayout) {
  run_help("<Tab>");
  EXPECT_EQ(row_text(3, 23, 59), sample_title);
  // trimmed cuts blanks at the end only, so the leading ones still pin the columns: four blanks
  // from column 6 put the "a" at column 10, where the attribute is read next.
  EXPECT_EQ(trimmed(row_text(4, 6, 76)), "    a              b              c               d          Formula");
  EXPECT_EQ(console_attribute(10, 4), 0x1E);
  EXPECT_EQ(trimmed(row_text(5, 6, 76)), "-2.570031      -1.395348       1.039303        1.214590      Standard");
  EXPECT_EQ(trimmed(row_text(15, 6, 76)), " 2.570322       1.125386       0.810594           -          Alpha");
  EXPECT_EQ(trimmed(row_text(18, 6, 76)), " 2.755364       2.791253          -               -          Beta");
  EXPECT_EQ(trimmed(row_text(21, 6, 76)), " 0.805414       2.132054          -               -          Gamma");
  // Column 7 holds the first digit of a value; column 6 is its sign, or a blank for a positive
  // number.
  for (int row = 5; row <= 21; ++row) EXPECT_EQ(console_attribute(7, row), 0x1D) << "row " << row;
  EXPECT_EQ(trimmed(row_text(22, 6, 76)), "RANGES  -3 < a,b < 3     │     0.5 < c,d < 1.5     │     -5 < x,y < 5");
  EXPECT_EQ(console_attribute(6, 22), 0x1A);
  EXPECT_EQ(trimmed(row_text(23, 6, 76)), "Press Esc to return to the help screen:");
  platform_stop();
}
