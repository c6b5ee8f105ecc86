// The two boxes of the dialogue, its menu keys and the blinking confirmation.
#include <initializer_list>
#include <string>

#include "dialogues/backdrop.h"
#include "dialogues/box_lines.h"
#include "dialogues/parameter_dialogue.h"
#include "dialogues/parameter_dialogue_screens.h"
#include "fractal/run_flags.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

namespace {

constexpr int text_colour = 5;  // magenta on light grey
constexpr int box_background = 7;
constexpr int confirm_colour = 128 + 11;  // blinking light cyan

// The order matters: draw_backdrop clears the screen and leaves its own colours, so the box
// colours are set after it, and the separators replace side lines already drawn.
void draw_box(int top, int bottom, std::initializer_list<int> separators) {
  draw_backdrop(top, bottom, 13, 5);
  console_text_colour(text_colour);
  console_background(box_background);
  write_at(13, top, box_top());
  for (int row = top + 1; row < bottom; ++row) write_at(13, row, box_side());
  write_at(13, bottom, box_bottom());
  for (int row : separators) write_at(13, row, box_separator());
  write_at(17, bottom - 1, "Esc: restart");
}

}  // namespace

void draw_box_a() { draw_box(5, 22, {19}); }
void draw_box_b() { draw_box(6, 20, {15, 17}); }

// Fifty blanks from column 17 end at column 66, just short of the right border at 67. They take
// the current background, so the box colours must be set.
void clear_rows(int first, int last) {
  const std::string blanks(50, ' ');
  for (int row = first; row <= last; ++row) write_at(17, row, blanks);
}

// Blinks the chosen letter for a second, then restores the text colour that later writes rely on.
void confirm_choice(int key, int column, int row) {
  console_text_colour(confirm_colour);
  console_goto(column, row);
  console_printf("%c", key);
  console_text_colour(text_colour);
  delay_ms(1000);
}

int read_menu_key(char last) {
  for (;;) {
    int key = kb_read();
    // Only letters the menu offers are folded: with last = 'b', A and B are taken, while C stays
    // upper case and beeps.
    if (key >= 'A' && key <= last - 0x20) key += 0x20;
    if (key == key_esc) {
      restart_requested = 1;
      return 0;
    }
    if (key >= 'a' && key <= last) return key;
    beep_twice();
  }
}
