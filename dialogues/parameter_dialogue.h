#pragma once
// The parameter entry dialogue: formula, start point, image kind, colours, constants, window.
#include <cstdint>

// What the number entry screen offers; the formula choice loads it, a Lyapunov map sets c and d to 1.
struct EntryDefaults {
  double a, b, c, d;
  double xmin, xmax, ymin, ymax;
};
extern EntryDefaults entry_defaults;

void load_entry_defaults(std::int16_t formula);

// A key of the menu whose letters run from 'a' to `last`: their upper case is folded, any other
// key beeps and is read again. Returns the lower-case letter, or 0 after Esc (restart_requested set).
int read_menu_key(char last);

// Fills the image parameters; leaves restart_requested at 1 when the user pressed Esc.
void enter_parameters();
