// The two Lyapunov help pages: their keys, their layout and the clearing between them.
#include "screens/lyapunov_help.h"

#include <array>

#include "platform/program.h"
#include "tests/screens/screen_text.h"
#include "tests/support.h"

namespace {

const char* const first_prompt = "Press Tab for next screen:         Or press Esc to return to the menu:";
const char* const second_prompt = "Press Backspace for prior screen:  Or press Esc to return to the menu:";

bool run_help(const std::string& keys) {
  // The empty script makes lyapunov_help throw at its first key read, which leaves the first page
  // on the screen for the checks. Whoever calls this must still stop the machine.
  power_on(with_keys(keys));
  try {
    lyapunov_help();
  } catch (const ProgramExit&) {
    return false;
  }
  return true;
}

std::string inside(int row) { return row_text(row, 6, 76); }

using Page = std::array<std::string, 21>;  // rows 3 to 23, columns 6 to 76
Page page() {
  Page rows;
  // Row 3 goes to index 0 and row 23 to index 20. Characters alone are kept, so comparing two
  // pages says nothing about their colours.
  for (int row = 3; row <= 23; ++row) rows[row - 3] = inside(row);
  return rows;
}

}  // namespace

TEST(LyapunovHelp, TabAndBackspaceTurnThePagesAndEscReturns) {
  struct Case {
    const char* keys;
    bool returned;
    const char* prompt;
  };
  // Each page ignores the key that would lead beyond it: Backspace on the first page and a second
  // Tab on the second leave the prompt as it was. Esc returns from either page, without passing
  // through the other.
  const Case cases[] = {
      {"", false, first_prompt},
      {"<Tab>", false, second_prompt},
      {"<Tab><Backspace>", false, first_prompt},
      {"<Tab><Backspace><Tab>", false, second_prompt},
      {"<Backspace>x<Enter>", false, first_prompt},
      {"<Tab><Tab>x<Enter>", false, second_prompt},
      {"<Esc>", true, first_prompt},
      {"<Tab><Esc>", true, second_prompt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_help(c.keys), c.returned) << c.keys;
    EXPECT_EQ(trimmed(inside(23)), c.prompt) << c.keys;
    // One side has to be a std::string, or == would compare the two pointers instead of the text.
    bool first = std::string(c.prompt) == first_prompt;
    // Only the first page has a heading; row 3 of the second is blank, which trimmed reduces to an
    // empty string.
    EXPECT_EQ(trimmed(inside(3)), first ? std::string(20, ' ') + "Lyapunov Exponent Help Screen" : "") << c.keys;
    platform_stop();
  }
}

TEST(LyapunovHelp, ParagraphsStandWhereTheyShould) {
  run_help("<Tab>");
  struct Paragraph {
    int first_row, last_row;
  };
  // The second page has no heading, so its text begins at row 4 and ends at row 20, with two blank
  // rows above the prompt.
  for (const Paragraph& p : {Paragraph{4, 10}, Paragraph{11, 16}, Paragraph{17, 20}}) {
    for (int row = p.first_row; row <= p.last_row; ++row) {
      int column = row == p.first_row ? 9 : 6;
      EXPECT_EQ(row_text(row, 5, column - 1), std::string(column - 5, ' ')) << "row " << row;
      EXPECT_NE(console_char(column, row), ' ') << "row " << row;
      EXPECT_EQ(console_attribute(column, row), 0x1A) << "row " << row;
    }
  }
  EXPECT_EQ(trimmed(inside(19)), "\"aesthetic\" Lyapunov exponents. If the formula you select uses c");
  for (int row : {21, 22}) EXPECT_EQ(trimmed(inside(row)), "") << "row " << row;
  platform_stop();

  run_help("");
  // The first page's text starts a row lower, at 5, since row 4 separates it from the heading.
  for (const Paragraph& p : {Paragraph{5, 12}, Paragraph{13, 19}}) {
    for (int row = p.first_row; row <= p.last_row; ++row) {
      int column = row == p.first_row ? 9 : 6;
      EXPECT_EQ(row_text(row, 5, column - 1), std::string(column - 5, ' ')) << "row " << row;
      EXPECT_NE(console_char(column, row), ' ') << "row " << row;
    }
  }
  for (int row : {4, 20, 21, 22}) EXPECT_EQ(trimmed(inside(row)), "") << "row " << row;
  platform_stop();
}

TEST(LyapunovHelp, EachPageReplacesTheWholeInsideOfTheFrame) {
  run_help("");
  // Pages drawn by the shortest route serve as the reference. Reached again by turning back and
  // forth they must match in every cell, so a leftover character in a row that one page fills and
  // the other leaves blank would show up.
  Page first = page();
  platform_stop();
  run_help("<Tab>");
  Page second = page();
  platform_stop();
  run_help("<Tab><Backspace>");
  EXPECT_EQ(page(), first) << "nothing of the second page is left";
  for (int row = 3; row <= 23; ++row) {
    EXPECT_EQ(row_text(row, 3, 5), " ║ ") << "row " << row;
    // The frame's colour 0x19 survives in column 5, while the text beside it is 0x1A: clearing
    // starts at column 6.
    EXPECT_EQ(console_attribute(5, row), 0x19) << "column 5 is not cleared, row " << row;
    EXPECT_EQ(row_text(row, 77, 78), "║ ") << "row " << row;
  }
  platform_stop();
  run_help("<Tab><Backspace><Tab>");
  EXPECT_EQ(page(), second) << "nothing of the first page is left";
  platform_stop();
}
