// The introduction: interactive mode, automatic mode, and a word on patience.
#include "screens/help_screens.h"

#include <iterator>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "screens/help_box.h"
#include "screens/sample_parameters.h"

namespace {

// Seven lines for rows 4 to 10. The first starts at column 9 and so has three columns less than
// the others before it meets the frame.
constexpr const char* interactive_mode[] = {
    "INTERACTIVE MODE: At the parameter entry screens, press Enter to",
    "accept the default values for x0, y0, a, b, c, d and the other",
    "entries. The sample screen, reached with Tab, lists suggestions that",
    "you can type in instead. Any key stops a picture in progress (press",
    "Pause to suspend the iteration so that it can be resumed). You are",
    "then asked to press Tab to save the picture as a GIF file, or any",
    "other key to go back to the input screens and begin a new picture.",
};

// Its first line is written with the command in double quotes.
constexpr const char* automatic_mode_rest[] = {
    "then selects random parameters and shows the pictures automatically:",
    "as a demonstration, as a screen saver or as a way of finding new",
    "pictures. Press Backspace at any time to see the parameters of the",
    "current picture; its colours and dimensions can later be revised in",
    "interactive mode. Any other key moves on without waiting for the full",
    "250,000 iterations. There may be a delay before a picture appears,",
    "because new parameters are tested with the Lyapunov exponent and a few",
    "other tests that weed out unattractive pictures, though a few poor",
    "ones may still get through. Press Esc to return to the DOS prompt.",
};

// Takes rows 21 and 22, the last free ones above the prompt.
constexpr const char* patience[] = {
    "BE PATIENT. The pictures appear on the screen like photographs in",
    "developer: the longer they iterate, the richer they become.",
};

// N is deduced from the array, so the line count follows the text when lines are added or removed;
// the rows of the paragraphs below do not.
template <int N>
void paragraph(int colour, int first_row, const char* const (&lines)[N]) {
  console_text_colour(colour);
  write_paragraph(first_row, lines, N);
}

void draw_introduction() {
  console_cursor_shape(CursorShape::Hidden);
  draw_help_box();
  console_text_colour(11);
  // The literal is split because c and a are hexadecimal digits and would otherwise be read as
  // part of the \x94 escape.
  write_text(25, 3, "Lat\x94\x94" "carfian Dreams of Velmorix");
  paragraph(10, 4, interactive_mode);
  console_text_colour(14);
  // This paragraph cannot go through the helper, since its first line is formatted. It is placed
  // at column 9 by hand, and the nine remaining lines follow at column 6 in rows 12 to 20.
  console_goto(9, 11);
  console_printf("AUTOMATIC MODE: Enter %cvelmorix a%c at the DOS prompt. The program", '"', '"');
  write_lines(6, 12, automatic_mode_rest, std::size(automatic_mode_rest));
  paragraph(10, 21, patience);
  console_text_colour(11);
  write_text(6, 23, "Press Esc now to proceed:          Or press Tab for sample parameters:");
}

}  // namespace

// Each turn of the outer loop draws the introduction afresh, which is needed because the sample
// page draws over the same box. The inner loop drops keys other than Esc and Tab without
// redrawing.
void help_screens() {
  for (;;) {
    draw_introduction();
    for (;;) {
      int key = kb_read();
      if (key == key_esc) return;
      if (key == key_tab) break;
    }
    show_sample_parameters();
  }
}
