// The frame is drawn once per call; the pages clear and rewrite only its inside.
#include "screens/lyapunov_help.h"

#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "screens/help_box.h"

namespace {

constexpr int text_colour = 10;
constexpr int prompt_colour = 11;

// Eight lines for rows 5 to 12, directly above the next paragraph. As an example of the rule in
// the text, e = 0.001 and d = 0.002 give ln 2, about 0.69, for that iteration.
constexpr const char* meaning[] = {
    "The Lyapunov exponent tells how fast nearby orbits drift apart.",
    "Take two points a small distance e apart, (x0, y0) and (x0 + e, y0).",
    "After one iteration of the formula their images lie a distance d",
    "apart. The logarithm of d/e is negative when d < e, zero when d = e",
    "and positive when d > e. The average of this logarithm over many",
    "iterations is the Lyapunov exponent. Strictly, e should tend to 0, so",
    "that the derivative of the map is used, for more accuracy. Any",
    "introduction to chaos and dynamical systems explains the details.",
};

// Seven lines for rows 13 to 19. The two figures in the text are one value in two units: 0.35 as a
// natural logarithm divided by ln 2 (0.693) is about 0.5 in base 2.
constexpr const char* chaos[] = {
    "A positive exponent means chaotic behaviour: on average, the",
    "distances between the iterates of nearby points diverge, so plots of",
    "such systems should give attractive, or at least interesting,",
    // One line, split only to end the escape before the c.
    ("patterns. The best Lat\x94\x94" "carfian dreams occur when the exponent is"),
    "around 0.35 (0.5 in base 2). This is one of the tests that automatic",
    "mode applies to a set of random parameters before the formula is",
    "plotted.",
};

// Seven lines for rows 4 to 10 of the second page, which has no heading.
constexpr const char* the_map[] = {
    "For the map option the constants a and b are represented on the x",
    "and y axes, and the Lyapunov exponent of the pair belonging to each",
    "pixel is shown as a colour, from red (negative) through yellow (zero)",
    "to green (positive). The map can be regarded as a height field and fed",
    "to a ray-tracing program, which turns it into a three-dimensional",
    "landscape of the exponent. The picture shown when you leave this",
    "program is an example of such a map.",
};

// Six lines for rows 11 to 16; a seventh would be overwritten by the paragraph that starts at row
// 17.
constexpr const char* its_speed[] = {
    "This option is slow, because the exponent is computed for every",
    "pixel of the screen. Other programs save time by colouring all",
    "positive exponents black; this one computes every point, but limits",
    "the number of iterations as far as possible. It gives up some",
    "mathematical accuracy for speed, without any visible harm to the",
    "picture.",
};

// The third line is written with the word aesthetic in double quotes.
constexpr const char* saving_first[] = {
    "With this option the picture can be saved as a GIF file, and a grid",
    "of a and b values can be laid over it to help you choose values with",
};
// Ends the sentence begun in the formatted line of row 19, so the two have to be changed together.
constexpr const char* saving_last = "or d, the dialogue asks for those constants before the map is drawn.";

template <int N>
void paragraph(int first_row, const char* const (&lines)[N]) {
  write_paragraph(first_row, lines, N);
}

// Columns 6 to 76 of rows 3 to 23; the frame and column 5 stay.
void clear_page() {
  // The 71 blanks take the current background, which is still the one draw_help_box set. Without
  // them, the ends of longer lines would show beside shorter ones of the next page. Row 23 is
  // included because the prompt changes as well.
  const std::string blanks(71, ' ');
  for (int row = 3; row <= 23; ++row) write_text(6, row, blanks.c_str());
}

void draw_first_page() {
  console_text_colour(prompt_colour);
  write_text(26, 3, "Lyapunov Exponent Help Screen");
  console_text_colour(text_colour);
  paragraph(5, meaning);
  paragraph(13, chaos);
  console_text_colour(prompt_colour);
  // The spaces put the second half at column 41, where the other page's prompt has it too, so the
  // Esc hint does not jump on a page change.
  write_text(6, 23, "Press Tab for next screen:         Or press Esc to return to the menu:");
}

void draw_second_page() {
  console_text_colour(text_colour);
  paragraph(4, the_map);
  paragraph(11, its_speed);
  paragraph(17, saving_first);
  // The line between the two saving texts is written here with its quotes as arguments. It starts
  // at column 6 because it continues the paragraph.
  console_goto(6, 19);
  console_printf("%caesthetic%c Lyapunov exponents. If the formula you select uses c", '"', '"');
  write_text(6, 20, saving_last);
  console_text_colour(prompt_colour);
  write_text(6, 23, "Press Backspace for prior screen:  Or press Esc to return to the menu:");
}

// Waits for Esc or the page's own key; true for the page key.
bool wait_for(int page_key) {
  // Other keys are read and dropped, so the page stays as it is until one of the two arrives.
  for (;;) {
    int key = kb_read();
    if (key == key_esc) return false;
    if (key == page_key) return true;
  }
}

}  // namespace

// Each pass of the loop shows both pages once, and Backspace on the second leads round to the
// first. Esc returns at once from either page, leaving its text on the screen and the cursor
// hidden.
void lyapunov_help() {
  console_cursor_shape(CursorShape::Hidden);
  draw_help_box();
  for (;;) {
    draw_first_page();
    if (!wait_for(key_tab)) return;
    clear_page();
    draw_second_page();
    if (!wait_for(key_backspace)) return;
    clear_page();
  }
}
