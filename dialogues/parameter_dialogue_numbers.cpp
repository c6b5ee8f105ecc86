// The number screens: the start point, then the constants and the window with the exponent.
#include "dialogues/box_lines.h"
#include "dialogues/field_editor.h"
#include "dialogues/parameter_dialogue.h"
#include "dialogues/parameter_dialogue_screens.h"
#include "fractal/image_parameters.h"
#include "fractal/lyapunov.h"
#include "platform/console.h"

namespace {

constexpr int field_length = 15;
constexpr int calculating_colour = 128 + 11;  // blinking light cyan
constexpr int text_colour = 5;

// The start point stays strictly inside (0, 1).
double start_coordinate(double value) {
  // An entry of 0 or less becomes 0.000001, and one of 1 or more becomes 0.999999.
  if (value <= 0.0) value = 0.000001;
  if (value >= 1.0) value = 0.999999;
  return value;
}

double clamp(double value, double low, double high) {
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}

// An entry out of range is moved to the nearest bound without a message: 4 typed for a is stored
// as 3. The default passes through the same limits.
void ask(const char* label, int row, double& field, double default_value, double low, double high) {
  write_at(17, row, label);
  field = clamp(edit_number(27, row, field_length, default_value), low, high);
}

// Equal ends are moved apart, reversed ends exchanged, so the window is never empty.
void repair_window(double& low_end, double& high_end) {
  // Two ends of 2 become 2 and 2.1. The exchange then turns 3 and -1 into -1 and 3.
  if (low_end == high_end) high_end += 0.1;
  if (low_end > high_end) exchange_doubles(low_end, high_end);
}

// Works on the formula, start point and constants already stored in image, so it must run after
// they are entered. The result is longer than the waiting text and starts in the same column, so
// it covers it.
void show_exponent() {
  console_text_colour(calculating_colour);
  write_at(17, 16, "Calculating . . .");
  image.lyapunov = lyapunov_exponent(100, 65000);
  image.lyapunov_base2 = image.lyapunov * base2_factor;
  console_text_colour(text_colour);
  console_goto(17, 16);
  console_printf("Lyapunov exponent: %.6f  (%.6f base 2)", image.lyapunov, image.lyapunov_base2);
}

// One run through the fields. A dream asks for a, b and the window, and ends with the exponent;
// both kinds ask for c and d only if the formula uses them. For a map, a formula without c leaves
// a note in place of the fields.
void entry_pass() {
  const bool attractor = image.colour_scheme != LyapunovMap;
  const EntryDefaults& offered = entry_defaults;
  if (attractor) {
    ask("a ======>", 7, image.a, offered.a, -3.0, 3.0);
    ask("b ======>", 8, image.b, offered.b, -3.0, 3.0);
  }
  if (formula_uses_c(image.formula)) ask("c ======>", 9, image.c, offered.c, 0.5, 1.5);
  if (formula_uses_d(image.formula)) ask("d ======>", 10, image.d, offered.d, 0.5, 1.5);
  if (attractor) {
    ask("xmin ===>", 11, image.xmin, offered.xmin, -5.0, 5.0);
    ask("xmax ===>", 12, image.xmax, offered.xmax, -5.0, 5.0);
    // Runs once both ends are in, as the test needs the pair; the field texts on the screen stay
    // as typed.
    repair_window(image.xmin, image.xmax);
    ask("ymin ===>", 13, image.ymin, offered.ymin, -5.0, 5.0);
    ask("ymax ===>", 14, image.ymax, offered.ymax, -5.0, 5.0);
    repair_window(image.ymin, image.ymax);
    show_exponent();
  } else if (!formula_uses_c(image.formula)) {
    write_at(17, 8, "No input entries required.");
    console_goto(17, 9);
    console_printf("Press  %ca%c  to proceed.", '"', '"');
  }
}

}  // namespace

// Reuses the box left by choose_formula: its menu rows are blanked first, while the separator on
// row 19 and the Esc line on row 21 stay. Redo blanks only the two fields and the prompt.
bool enter_start_point() {
  clear_rows(6, 18);
  write_at(20, 6, "The formulae for the Lat\x94\x94" "carfian dreams use");
  write_at(17, 7, "0.1 as the initial value for x and y. However,");
  write_at(17, 8, "you can experiment with any value greater than");
  write_at(17, 9, "0.0 or less than 1.0 if you want.");
  for (;;) {
    write_at(17, 11, "x0 ===> ");
    image.x0 = start_coordinate(edit_number(25, 11, field_length, 0.1));
    write_at(17, 12, "y0 ===> ");
    image.y0 = start_coordinate(edit_number(25, 12, field_length, 0.1));
    write_at(17, 20, "a: Accept entries  b: Redo entries");
    int key = read_menu_key('b');
    if (!key) return false;
    if (key == 'a') return true;
    clear_rows(20, 20);
    clear_rows(11, 12);
  }
}

NumbersOutcome enter_numbers() {
  // Constants that entry_pass does not ask for stay at 0, and no value from an earlier image is
  // carried over.
  image.a = image.b = image.c = image.d = 0.0;
  for (;;) {
    entry_pass();
    write_at(17, 18, "a: Accept entries  b: Redo entries  c: Help");
    int key = read_menu_key('c');
    if (!key) return NumbersOutcome::Escaped;
    if (key == 'a') return NumbersOutcome::Accepted;
    if (key == 'c') return NumbersOutcome::HelpWanted;
    // Redo blanks the exponent, the prompt and the fields but passes over the separators on rows
    // 15 and 17. The next pass offers the entry defaults again, not the numbers just typed.
    clear_rows(16, 16);
    clear_rows(18, 18);
    clear_rows(7, 14);
  }
}
