// The main cycle: parameters, mode, palette, picture; for ever.
#include "fractal/attractor.h"
#include "fractal/image_parameters.h"
#include "fractal/random_search.h"
#include "fractal/run_flags.h"
#include "graphics/palette.h"
#include "graphics/video_state.h"
#include "shell/program.h"

void main_cycle() {
  for (;;) {
    video.mode = vesa_present ? 0x101 : 0x13;
    choose_random_parameters();
    if (restart_requested) continue;
    set_video_mode(video.mode);
    load_palette(image.colour_scheme, image.background);
    render_attractor();
  }
}
