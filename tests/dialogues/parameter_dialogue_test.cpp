// The parameter dialogue: its menus, its clamps and window repairs, Redo, Help and Esc.
#include "dialogues/parameter_dialogue.h"

#include <map>
#include <utility>
#include <vector>

#include "fractal/image_parameters.h"
#include "fractal/run_flags.h"
#include "platform/program.h"
#include "tests/screens/screen_text.h"
#include "tests/support.h"

namespace {

// The keys of a whole dialogue for a Standard attractor, blue on black: every field takes
// Enter unless `typed` names it; a field left with Esc takes no Enter.
std::string standard_attractor(const std::map<std::string, std::string>& typed) {
  // Esc ends a field on its own, so no Enter follows it: a spare Enter would answer the next field
  // and shift every key after it.
  auto field = [&](const char* name) -> std::string {
    auto entry = typed.find(name);
    if (entry == typed.end()) return "<Enter>";
    return entry->second == "<Esc>" ? entry->second : entry->second + "<Enter>";
  };
  std::string keys = "d";  // Standard, then the start point, Accept, an attractor, blue on black
  keys += field("x0");
  keys += field("y0");
  keys += "aaaa";
  // These names stand in the order the dialogue asks for them; walking `typed` instead would give
  // map order, with xmax before xmin.
  for (const char* name : {"a", "b", "c", "d", "xmin", "xmax", "ymin", "ymax"}) keys += field(name);
  return keys + "a";
}

struct DialogueRun {
  int beeps = 0;
  bool waiting = false;  // the dialogue was still waiting for a key when the script ended
};

// Runs the dialogue; the screen and the records stay for inspection until the next power_on.
DialogueRun run_dialogue(const std::string& keys) {
  std::string log = temporary_directory("dialogue") + "/sound.log";
  PlatformConfig config = with_keys(keys);
  config.sound_log = log;
  power_on(config);
  DialogueRun run;
  try {
    enter_parameters();
  } catch (const ProgramExit&) {
    // Any ProgramExit counts, whatever its code, so the flag is right only while nothing but a
    // spent script ends the program from inside the dialogue.
    run.waiting = true;
  }
  return run;
}

// Unlike run_dialogue this catches nothing, so `keys` must bring the dialogue to its return; a
// script that runs out would throw through the test.
int beeps_of(const std::string& keys) {
  std::string log = temporary_directory("dialogue") + "/sound.log";
  PlatformConfig config = with_keys(keys);
  config.sound_log = log;
  power_on(config);
  enter_parameters();
  platform_stop();
  return beeps_in(log);
}

// Text inside the box, from `column` to the inner edge of the frame.
std::string box_text(int column, int row) { return trimmed(row_text(row, column, 66)); }

class ParameterDialogue : public ::testing::Test {
 protected:
  // Runs even when an ASSERT leaves a test early. After tests that have already stopped the
  // machine it is a second call, so platform_stop must accept being called twice.
  void TearDown() override { platform_stop(); }
};

}  // namespace

TEST_F(ParameterDialogue, ClampsAndWindowRepairs) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> typed;
    std::vector<std::pair<double ImageParameters::*, double>> expected;
  };
  // The limits apply before the two ends are compared: ymax -9 becomes -5, lies below ymin -1.5
  // and changes places with it. Equal ends are parted by raising the upper one by 0.1, even past
  // the limit, so 5 and 5 give 5 and 5.1.
  const Case cases[] = {
      {"x0 0", {{"x0", "0"}}, {{&ImageParameters::x0, 0.000001}}},
      {"x0 1", {{"x0", "1"}}, {{&ImageParameters::x0, 0.999999}}},
      {"y0 -3 and x0 0.5", {{"x0", "0.5"}, {"y0", "-3"}}, {{&ImageParameters::x0, 0.5}, {&ImageParameters::y0, 0.000001}}},
      {"a -4, b 9", {{"a", "-4"}, {"b", "9"}}, {{&ImageParameters::a, -3.0}, {&ImageParameters::b, 3.0}}},
      {"c 2, d 0.1", {{"c", "2"}, {"d", "0.1"}}, {{&ImageParameters::c, 1.5}, {&ImageParameters::d, 0.5}}},
      {"c 1.5, d 0.5 stay", {{"c", "1.5"}, {"d", ".5"}}, {{&ImageParameters::c, 1.5}, {&ImageParameters::d, 0.5}}},
      // 7 becomes 5, which then lies above xmax 1.8 and is exchanged with it.
      {"xmin 7", {{"xmin", "7"}}, {{&ImageParameters::xmin, 1.8}, {&ImageParameters::xmax, 5.0}}},
      {"ymax -9", {{"ymax", "-9"}}, {{&ImageParameters::ymin, -5.0}, {&ImageParameters::ymax, -1.5}}},
      {"xmin 2, xmax 2", {{"xmin", "2"}, {"xmax", "2"}}, {{&ImageParameters::xmin, 2.0}, {&ImageParameters::xmax, 2.1}}},
      {"xmin 5, xmax 5", {{"xmin", "5"}, {"xmax", "5"}}, {{&ImageParameters::xmin, 5.0}, {&ImageParameters::xmax, 5.1}}},
      {"xmin 3, xmax -1", {{"xmin", "3"}, {"xmax", "-1"}}, {{&ImageParameters::xmin, -1.0}, {&ImageParameters::xmax, 3.0}}},
      {"ymin 1, ymax -1", {{"ymin", "1"}, {"ymax", "-1"}}, {{&ImageParameters::ymin, -1.0}, {&ImageParameters::ymax, 1.0}}},
  };
  for (const Case& c : cases) {
    DialogueRun run = run_dialogue(standard_attractor(c.typed));
    // With a script that ran out, later fields would be unanswered and the comparisons below would
    // mean nothing.
    ASSERT_FALSE(run.waiting) << c.name;
    EXPECT_EQ(restart_requested, 0) << c.name;
    for (const auto& [field, value] : c.expected) EXPECT_EQ(image.*field, value) << c.name;
    platform_stop();
  }
}

TEST_F(ParameterDialogue, DefaultsComeFromTheFormulaAndTheExponentIsShown) {
  run_dialogue(standard_attractor({}));
  EXPECT_EQ(image.formula, Standard);
  EXPECT_EQ(image.colour_scheme, Blue);
  EXPECT_EQ(image.background, Black);
  const double expected[] = {-0.966918, 2.879879, 0.765145, 0.744728, -1.8, 1.8, -1.5, 1.5, 0.1, 0.1};
  const double actual[] = {image.a,    image.b,    image.c,    image.d,  image.xmin,
                           image.xmax, image.ymin, image.ymax, image.x0, image.y0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(actual[i], expected[i]) << "field " << i;
  EXPECT_EQ(image.lyapunov_base2, image.lyapunov * 1.442694);
  char line[80];
  std::snprintf(line, sizeof line, "Lyapunov exponent: %.6f  (%.6f base 2)", image.lyapunov, image.lyapunov_base2);
  EXPECT_EQ(box_text(17, 16).substr(0, std::string(line).size()), line);
  // 0x75 is background 7 and foreground 5 with the blink bit 0x80 clear; still blinking it would
  // read 0xF5.
  EXPECT_EQ(console_attribute(17, 16), 0x75) << "magenta on light grey, no longer blinking";
}

TEST_F(ParameterDialogue, FormulaMenuFoldsUpperCaseAndLoadsItsDefaults) {
  struct Case {
    const char* keys;
    Formula formula;
    double a;
  };
  // In the last case E, e and 5 are refused and the menu goes on waiting, so the d after them
  // still chooses Standard.
  const Case cases[] = {{"A", Alpha, -1.804285}, {"B", Beta, 2.039949}, {"C", Gamma, -2.541705},
                        {"D", Standard, -0.966918}, {"Ee5d", Standard, -0.966918}};
  for (const Case& c : cases) {
    // Up to the first number field, where the script ends.
    DialogueRun run = run_dialogue(std::string(c.keys) + "<Enter><Enter>aaaa");
    EXPECT_TRUE(run.waiting) << c.keys;
    EXPECT_EQ(image.formula, c.formula) << c.keys;
    EXPECT_EQ(entry_defaults.a, c.a) << c.keys;
    char shown[40];
    // The space flag keeps a column for the sign, so 2.039949 is expected with a leading blank.
    // Column 27 is where the number starts, ten columns after the "a ======> " at 17.
    std::snprintf(shown, sizeof shown, "% .15f [default]", c.a);
    EXPECT_EQ(box_text(27, 7), shown) << c.keys;
    platform_stop();
  }
  // Three refused keys at two beeps make all six, so the Esc that leaves the menu must be silent.
  EXPECT_EQ(beeps_of("Ee5<Esc>"), 6) << "E, e and 5 beep twice each";
}

TEST_F(ParameterDialogue, ColourMenusFoldOnlyTheirOwnLetters) {
  // The script ends at the foreground menu: the background choice is still shown.
  run_dialogue("d<Enter><Enter>aaB");
  EXPECT_EQ(console_char(46, 8), 'b');
  // 0xFB splits into the blink bit 0x80, background 7 and foreground 11.
  EXPECT_EQ(console_attribute(46, 8), 0xFB) << "blinking light cyan on light grey";
  EXPECT_EQ(image.background, LightGrey);
  platform_stop();

  // The two a's accept the start point and choose an attractor; C is refused, the next a takes
  // black, and Esc leaves the foreground menu. The run after this one shows the same C accepted
  // there.
  EXPECT_EQ(beeps_of("d<Enter><Enter>aaCa<Esc>"), 2) << "C beeps in the background menu only";
  run_dialogue("d<Enter><Enter>aaaC");
  EXPECT_EQ(image.colour_scheme, RedYellow);
}

TEST_F(ParameterDialogue, RedoOffersTheFormulaDefaultsAgain) {
  std::string first_pass = "d<Enter><Enter>aaaa1<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>";
  std::string second_pass = "<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>";
  // The first pass types 1 for a. After Redo the second pass only presses Enter, so a typed value
  // that survived would show up as 1 here.
  run_dialogue(first_pass + "b" + second_pass + "a");
  EXPECT_EQ(image.a, -0.966918);
  EXPECT_EQ(box_text(17, 7), "a ======> -0.966918000000000 [default]");
  platform_stop();

  // Here Redo comes at the start point, after 5 was typed for x0; the two Enters that follow must
  // take the default and not the 5.
  run_dialogue("d5<Enter><Enter>b<Enter><Enter>aaaa" + second_pass + "a");
  EXPECT_EQ(image.x0, 0.1) << "Redo of the start point offers 0.1 again";
}

TEST_F(ParameterDialogue, HelpReturnsToAnEmptyBoxAndAsksOnlyTheNumbers) {
  std::string numbers = "<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>";
  // Grey on light grey, then Help; the script ends at the first number field after it.
  DialogueRun run = run_dialogue("d<Enter><Enter>aabb" + numbers + "c<Esc>");
  ASSERT_TRUE(run.waiting);
  EXPECT_EQ(box_text(17, 7), "a ======> -0.966918000000000 [default]");
  // Row 7 is left out because the first field is already back on it. The text is compared
  // untrimmed over all 52 columns inside the frame (15 to 66), so anything left from before Help
  // fails.
  for (int row : {8, 9, 10, 11, 12, 13, 14, 16, 18})
    EXPECT_EQ(row_text(row, 15, 66), std::string(52, ' ')) << "row " << row;
  EXPECT_EQ(box_text(17, 19), "Esc: restart");
  platform_stop();

  // After Help the script holds only eight Enters and the accepting "a". Were the start point or
  // the colours asked again, those keys would land in the wrong places.
  run = run_dialogue("d<Enter><Enter>aabb" + numbers + "c<Esc>" + numbers + "a");
  EXPECT_FALSE(run.waiting);
  EXPECT_EQ(image.colour_scheme, Grey) << "the colour choices stand";
  EXPECT_EQ(image.background, LightGrey);
}

TEST_F(ParameterDialogue, LyapunovMapAsksOnlyTheConstantsItsFormulaUses) {
  struct Case {
    const char* formula_key;
    const char* numbers;
    double c, d;
  };
  // Constants the formula uses are offered with default 1, the others are set to 0. A zero c
  // therefore also marks the formulas with nothing to enter, which the loop below relies on.
  const Case cases[] = {
      {"b", "", 0.0, 0.0},
      {"c", "", 0.0, 0.0},
      {"a", "<Enter>", 1.0, 0.0},
      {"d", "<Enter><Enter>", 1.0, 1.0},
  };
  for (const Case& c : cases) {
    DialogueRun run = run_dialogue(std::string(c.formula_key) + "<Enter><Enter>ab" + c.numbers + "a");
    EXPECT_FALSE(run.waiting) << c.formula_key;
    EXPECT_EQ(image.colour_scheme, LyapunovMap) << c.formula_key;
    // A map takes a and b from the column and row of each pixel, so the dialogue asks for neither.
    EXPECT_EQ(image.a, 0.0) << c.formula_key;
    EXPECT_EQ(image.b, 0.0) << c.formula_key;
    EXPECT_EQ(image.c, c.c) << c.formula_key;
    EXPECT_EQ(image.d, c.d) << c.formula_key;
    EXPECT_EQ(box_text(17, 7), "") << "no a field";
    if (c.c == 0.0) {
      EXPECT_EQ(box_text(17, 8), "No input entries required.");
      EXPECT_EQ(box_text(17, 9), "Press  \"a\"  to proceed.");
    } else {
      EXPECT_EQ(box_text(17, 9), "c ======>  1.000000000000000 [default]");
    }
    EXPECT_EQ(box_text(17, 16), "") << "no exponent for a map";
    platform_stop();
  }
}

TEST_F(ParameterDialogue, LyapunovHelpComesBackToTheImageKindMenu) {
  // "c" opens Help from the image kind menu. The final Esc must be used up by Help: the script
  // then ends with the menu shown again and no kind chosen.
  run_dialogue("d<Enter><Enter>ac<Tab><Backspace><Esc>");
  EXPECT_EQ(box_text(17, 7), "Select image type:");
  EXPECT_EQ(image.colour_scheme, 0);
}

TEST_F(ParameterDialogue, EscapeInAMenuReturnsAtOnce) {
  struct Case {
    const char* keys;
    std::int16_t formula, colour_scheme;
  };
  // Each case goes one menu deeper. The colour scheme stays 0 even in the last one, where a
  // background has already been picked.
  const Case cases[] = {
      {"<Esc>", 0, 0},
      {"a<Enter><Enter><Esc>", Alpha, 0},
      {"b<Enter><Enter>a<Esc>", Beta, 0},
      {"c<Enter><Enter>aa<Esc>", Gamma, 0},
      {"d<Enter><Enter>aaa<Esc>", Standard, 0},
  };
  for (const Case& c : cases) {
    DialogueRun run = run_dialogue(c.keys);
    EXPECT_FALSE(run.waiting) << c.keys;
    EXPECT_EQ(restart_requested, 1) << c.keys;
    EXPECT_EQ(image.formula, c.formula) << c.keys;
    EXPECT_EQ(image.colour_scheme, c.colour_scheme) << c.keys;
    platform_stop();
  }
}

TEST_F(ParameterDialogue, EscapeInANumberFieldRunsOnToTheEnd) {
  // Esc asks for a restart but does not cut the dialogue short: the remaining fields and the final
  // "a" still consume their keys.
  DialogueRun run = run_dialogue(standard_attractor({{"x0", "<Esc>"}, {"c", "<Esc>"}, {"xmin", "<Esc>"}, {"xmax", "<Esc>"}}));
  EXPECT_FALSE(run.waiting);
  EXPECT_EQ(restart_requested, 1);
  // A field left with Esc ends up as if 0 had been typed, and the usual repairs follow: x0 rises
  // to 0.000001, c to 0.5, and xmin and xmax, both 0, become 0 and 0.1.
  EXPECT_EQ(image.x0, 0.000001);
  EXPECT_EQ(image.c, 0.5);
  EXPECT_EQ(image.xmin, 0.0);
  EXPECT_EQ(image.xmax, 0.1) << "equal ends are moved apart";
  EXPECT_EQ(image.colour_scheme, Blue);
}
