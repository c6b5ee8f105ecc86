// The menus of the dialogue: formula, image kind and colours.
#include "dialogues/box_lines.h"
#include "dialogues/parameter_dialogue.h"
#include "dialogues/parameter_dialogue_screens.h"
#include "fractal/formula_defaults.h"
#include "fractal/image_parameters.h"
#include "platform/console.h"
#include "screens/lyapunov_help.h"

EntryDefaults entry_defaults;

namespace {

// The order on the screen, which is not that of the formula numbers: there Standard is the lowest
// and Gamma the highest, as the range test in load_entry_defaults relies on.
constexpr Formula menu_formulas[] = {Alpha, Beta, Gamma, Standard};  // the menu letters a to d

void show_formula_menu() {
  // The literal is split after \x94 because the c that follows is a hexadecimal digit and would be
  // read as part of the escape.
  write_at(17, 6, "Select a Lat\x94\x94" "carfian formula:");
  write_at(17, 7, "a: Alpha");
  write_at(20, 8, "x = sin(y*b) + sin\xFD(x*b) + sin^3(x*b)");
  write_at(20, 9, "y = sin(x*a) + sin\xFD(y*a) + sin^3(y*c)");
  write_at(17, 10, "b: Beta");
  write_at(20, 11, "x = sin(y*b) + sin\xFD(x*b)");
  write_at(20, 12, "y = sin(x*a) + sin\xFD(y*a)");
  write_at(17, 13, "c: Gamma");
  write_at(20, 14, "x = |sin(y*b)| + sin\xFD(x*b)");
  write_at(20, 15, "y = |sin(x*a)| + sin\xFD(y*a)");
  write_at(17, 16, "d: Standard");
  write_at(20, 17, "x = sin(y*b) + c*sin(x*b)");
  write_at(20, 18, "y = sin(x*a) + d*sin(y*a)");
}

void show_image_kinds() {
  write_at(17, 7, "Select image type:");
  console_goto(17, 9);
  console_printf("a: %cLat\x94\x94" "carfian dream%c for selected formula", '"', '"');
  write_at(17, 11, "b: Lyapunov exponent map for selected formula");
  write_at(17, 13, "c: Lyapunov exponent help screen");
}

}  // namespace

// A number outside the known formulas leaves the defaults as they were.
void load_entry_defaults(std::int16_t formula) {
  if (formula < Standard || formula > Gamma) return;
  const FormulaDefaults& f = formula_defaults(formula);
  entry_defaults = {f.a, f.b, f.c, f.d, f.xmin, f.xmax, f.ymin, f.ymax};
}

bool choose_formula() {
  draw_box_a();
  show_formula_menu();
  int key = read_menu_key('d');
  if (!key) return false;
  int k = key - 'a' + 1;
  // The menu entries are three rows apart: a to d give k = 1 to 4 and rows 7, 10, 13 and 16.
  // Moving a line of show_formula_menu means changing this sum.
  confirm_choice(key, 17, 3 * k + 4);
  image.formula = menu_formulas[k - 1];
  load_entry_defaults(image.formula);
  return true;
}

// Loops only for the help screen, which replaces the box, so the box and the menu are drawn anew
// after it. The colour scheme is cleared on each pass; LyapunovMap is set here, while a colour
// scheme for the dream comes later from choose_colours.
bool choose_image_kind() {
  for (;;) {
    draw_box_b();
    show_image_kinds();
    image.colour_scheme = 0;
    int key = read_menu_key('c');
    if (!key) return false;
    int k = key - 'a' + 1;
    // Letters a, b and c stand on rows 9, 11 and 13.
    confirm_choice(key, 17, 2 * k + 7);
    if (key == 'c') {
      lyapunov_help();
      continue;
    }
    if (key == 'b') {
      image.colour_scheme = LyapunovMap;
      entry_defaults.c = entry_defaults.d = 1.0;
    }
    // The next screen writes into the same box, so the menu rows are blanked and the frame is
    // kept.
    clear_rows(7, 13);
    return true;
  }
}

// Two menus one below the other, the background kept in view while the foreground is chosen. Esc
// in the second returns false with the background already stored.
bool choose_colours() {
  write_at(17, 7, "Select the background color: a: black");
  write_at(46, 8, "b: light grey");
  int key = read_menu_key('b');
  if (!key) return false;
  confirm_choice(key, 46, key == 'a' ? 7 : 8);
  image.background = key == 'a' ? Black : LightGrey;

  write_at(17, 10, "Select the foreground color: a: blue");
  write_at(46, 11, "b: grey");
  write_at(46, 12, "c: red/yellow");
  key = read_menu_key('c');
  if (!key) return false;
  // Rows 10, 11 and 12 for a, b and c.
  confirm_choice(key, 46, 10 + key - 'a');
  image.colour_scheme = key == 'a' ? Blue : key == 'b' ? Grey : RedYellow;
  clear_rows(7, 12);
  return true;
}
