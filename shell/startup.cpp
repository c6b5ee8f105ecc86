// The command line and the start-up steps.
#include <cstdio>

#include "dialogues/summary.h"
#include "fractal/attractor.h"
#include "fractal/image_parameters.h"
#include "fractal/run_flags.h"
#include "graphics/video_state.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/speed.h"
#include "platform/video.h"
#include "screens/help_screens.h"
#include "screens/title.h"
#include "shell/environment_checks.h"
#include "shell/program.h"

namespace {

// Shown once; Esc leaves at once, with the screen as it is.
void no_vesa_notice() {
  stdout_write("\nNo VESA BIOS detected - Using mode 13H (320 x 200 x 256)");
  stdout_write("\nPress any key to continue; press Esc to quit.");
  if (kb_read() == 27) program_exit(0);
}

}  // namespace

// 'A' or 'a' (and the code page 437 bytes C1h and E1h) among the first two characters.
bool selects_automatic(const char* argument) {
  for (int i = 0; i < 2 && argument[i]; ++i)
    if ((static_cast<unsigned char>(argument[i]) & 0x5F) == 0x41) return true;
  return false;
}

void read_command_line(int argc, const char* const* argv) {
  for (int i = 1; i < argc && i <= 2; ++i)
    if (selects_automatic(argv[i])) select_automatic_mode();
}

void select_automatic_mode() {
  automatic_mode = 1;
  image.x0 = 0.1;
  image.y0 = 0.1;
  console_cursor_shape(CursorShape::Hidden);
  console_clear();
}

void start_up() {
  check_windows();
  check_coprocessor();
  video.colour_count = 256;
  video.rom_font = bios_font_8x16();
  vesa_present = detect_vesa();
  if (!vesa_present) {
    video.mode = 0x13;
    if (!automatic_mode) no_vesa_notice();
  }
  if (automatic_mode) pace_show(true);  // automatic mode is one long show, pictures and all
  attractor_hooks.exit_program = exit_program;
  attractor_hooks.show_parameters = show_parameters;
  if (!automatic_mode) {
    title_sequence();
    help_screens();
  }
}
