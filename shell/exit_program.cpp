// The orderly way out of the program.
#include "graphics/video_state.h"
#include "platform/console.h"
#include "platform/program.h"
#include "shell/program.h"

void exit_program() {
  console_text_colour(7);
  console_background(0);
  console_cursor_shape(CursorShape::Normal);
  set_video_mode(3);
  program_exit(0);
}
