#pragma once
// The screens of the parameter dialogue, in their order. Each returns false after Esc.

void draw_box_a();  // rows 5 to 22: formula and start point
void draw_box_b();  // rows 6 to 20: image kind, colours and numbers
void clear_rows(int first, int last);
void confirm_choice(int key, int column, int row);  // the chosen letter blinks for a second

bool choose_formula();     // also loads the entry defaults
bool enter_start_point();
bool choose_image_kind();  // offers the Lyapunov help as often as it is asked for
bool choose_colours();     // attractors only

enum class NumbersOutcome { Accepted, HelpWanted, Escaped };
NumbersOutcome enter_numbers();
