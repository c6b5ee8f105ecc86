// The order of the screens; after the help pages the numbers are asked again.
#include "dialogues/parameter_dialogue.h"

#include "dialogues/parameter_dialogue_screens.h"
#include "fractal/image_parameters.h"
#include "fractal/run_flags.h"
#include "screens/help_screens.h"

void enter_parameters() {
  restart_requested = 0;
  if (!choose_formula() || !enter_start_point()) return;
  bool help_visited = false;
  for (;;) {
    if (help_visited) {
      draw_box_b();  // image kind and colours stand
    } else {
      if (!choose_image_kind()) return;
      if (image.colour_scheme != LyapunovMap && !choose_colours()) return;
    }
    if (enter_numbers() != NumbersOutcome::HelpWanted) return;
    help_screens();
    help_visited = true;
  }
}
