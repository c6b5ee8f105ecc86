// The main cycle: parameters, mode, palette, picture; for ever.
#include "dialogues/mode_menu.h"
#include "dialogues/parameter_dialogue.h"
#include "dialogues/summary.h"
#include "fractal/attractor.h"
#include "fractal/image_parameters.h"
#include "fractal/lyapunov_map.h"
#include "fractal/picture_line.h"
#include "fractal/random_search.h"
#include "fractal/run_flags.h"
#include "graphics/palette.h"
#include "graphics/video_state.h"
#include "platform/history.h"
#include "shell/environment_checks.h"
#include "shell/program.h"

namespace {

// Leaves video.mode and the image parameters set for one picture; automatic mode asks nothing and
// takes 101H with VESA, else 13H.
void obtain_parameters() {
  if (automatic_mode) {
    video.mode = vesa_present ? 0x101 : 0x13;
    choose_random_parameters();
    history_record(picture_options(image));  // for a poster of it later
    return;
  }
  if (!vesa_present) vesa_missing_notice();
  // A nonzero result is Esc in the menu; exit_program does not return, so no parameters are asked
  // for after it.
  if (select_graphics_mode()) exit_program();
  enter_parameters();
}

}  // namespace

void main_cycle() {
  for (;;) {
    obtain_parameters();
    // The entry was abandoned, so nothing is drawn and the next pass begins again at the mode
    // choice.
    if (restart_requested) continue;
    set_video_mode(video.mode);
    load_palette(image.colour_scheme, image.background);
    if (image.colour_scheme == LyapunovMap) {
      render_lyapunov_map();
    } else {
      render_attractor();
    }
    if (!automatic_mode) show_parameters();
  }
}
