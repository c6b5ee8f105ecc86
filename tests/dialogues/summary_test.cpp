// The summary screen: which rows are filled for each kind of picture, and their formats.
#include "dialogues/summary.h"

#include <vector>

#include "fractal/image_parameters.h"
#include "platform/program.h"
#include "tests/screens/screen_text.h"
#include "tests/support.h"

namespace {

// Fills every field, including those the picture does not use, so a row that must be blank is
// blank because the summary omits it and not because its value is zero. Call it after power_on and
// before show_parameters.
void set_picture(Formula formula, ColourScheme scheme) {
  image.formula = formula;
  image.colour_scheme = scheme;
  image.a = -2.541705;
  image.b = 1.883264;
  image.c = 0.765145;
  image.d = 1.5;
  image.xmin = -0.25;
  image.xmax = 2.25;
  image.ymin = -5.0;
  image.ymax = 0.1;
  image.x0 = 0.1;
  image.y0 = 0.000001;
  image.lyapunov = 0.3355584;
  image.lyapunov_base2 = image.lyapunov * base2_factor;
}

// The summary as it stands while it waits for its key.
void show_and_wait() {
  // Needs a machine started without keys: the wait then ends in ProgramExit, and the screen stays
  // as drawn for the checks that follow.
  EXPECT_THROW(show_parameters(), ProgramExit) << "the summary waits for a key";
}

std::string box_text(int column, int row) { return trimmed(row_text(row, column, 66)); }

}  // namespace

TEST(Summary, RowsShownForEachKindOfPicture) {
  struct Case {
    const char* name;
    Formula formula;
    ColourScheme scheme;
    std::vector<const char*> values;  // rows 9 to 16, from column 30
    const char* formula_line;
    const char* exponent_line;
  };
  // An omitted value leaves its row empty and the rows below do not move up: Gamma has no c or d,
  // yet xmin still stands on row 13. A map shows neither a and b, nor the window, nor the
  // exponent.
  const Case cases[] = {
      {"Gamma attractor",
       Gamma,
       Grey,
       {"a:    -2.541705000000", "b:     1.883264000000", "", "", "xmin: -0.250000000000", "xmax:  2.250000000000",
        "ymin: -5.000000000000", "ymax:  0.100000000000"},
       "Formula: Gamma",
       "Lyapunov exponent: 0.335558  (0.484108 base 2)"},
      {"Standard map",
       Standard,
       LyapunovMap,
       {"", "", "c:     0.765145000000", "d:     1.500000000000", "", "", "", ""},
       "Formula: Standard",
       ""},
      {"Beta map", Beta, LyapunovMap, {"", "", "", "", "", "", "", ""}, "Formula: Beta", ""},
      {"Alpha attractor",
       Alpha,
       Blue,
       {"a:    -2.541705000000", "b:     1.883264000000", "c:     0.765145000000", "", "xmin: -0.250000000000",
        "xmax:  2.250000000000", "ymin: -5.000000000000", "ymax:  0.100000000000"},
       "Formula: Alpha",
       "Lyapunov exponent: 0.335558  (0.484108 base 2)"},
  };
  for (const Case& c : cases) {
    power_on();
    set_picture(c.formula, c.scheme);
    show_and_wait();
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(box_text(30, 9 + i), c.values[i]) << c.name << ", row " << 9 + i;
      // The 15 blanks from column 15 to 29 count, so a 21-character value gives 36. A row without
      // a value must give 0, which catches text anywhere between columns 15 and 66.
      EXPECT_EQ(box_text(15, 9 + i).size(), std::string(c.values[i]).empty() ? 0u : 15 + std::string(c.values[i]).size())
          << c.name << ": nothing else on row " << 9 + i;
    }
    EXPECT_EQ(box_text(17, 18), c.formula_line) << c.name;
    EXPECT_EQ(box_text(17, 19), "x0: 0.100000000000  y0: 0.000001000000") << c.name;
    EXPECT_EQ(box_text(17, 20), c.exponent_line) << c.name;
    platform_stop();
  }
}

TEST(Summary, TheBoxAndItsColours) {
  power_on();
  set_picture(Standard, Blue);
  show_and_wait();
  const char* frame[] = {
      " ╔════════════════════════╡¥╞═════════════════════════╗ ",
      " ║                      VELMORIX                      ║ ",
      " ║         Parameters of the preceding image:         ║ ",
      " ╟────────────────────────────────────────────────────╢ ",
  };
  // Columns 13 to 68 take in the blank margin on each side of the frame, hence the spaces at both
  // ends of the strings.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(row_text(5 + i, 13, 68), frame[i]) << "row " << 5 + i;
  EXPECT_EQ(row_text(17, 13, 68), frame[3]);
  EXPECT_EQ(row_text(21, 13, 68), " ╚════════════════════════════════════════════════════╝ ");
  EXPECT_EQ(console_attribute(30, 9), 0x74) << "red on light grey";
  EXPECT_EQ(console_attribute(2, 1), 0x0C) << "light red backdrop";
  // Column 69 is the first one right of that margin. The shaded cells checked on row 22 lie just
  // below the bottom edge on row 21.
  EXPECT_EQ(console_attribute(69, 6), 0x04) << "red shadow";
  EXPECT_EQ(row_text(22, 15, 16), "░░");
  platform_stop();
}

TEST(Summary, AnyKeyLeavesAClearedTextScreen) {
  for (const char* key : {"x", "<Esc>", "<Enter>"}) {
    power_on(with_keys(key));
    set_picture(Standard, Blue);
    show_parameters();
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(text_at(1, row), "") << key << ", row " << row;
    // Empty text alone would not show colours left behind by the box, so one cell in the middle is
    // checked for plain light grey on black.
    EXPECT_EQ(console_attribute(40, 12), 0x07) << key;
    platform_stop();
  }
}
