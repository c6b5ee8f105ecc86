// The orderly way out of the program: in interactive mode by way of the exit picture.
#include <cstring>

#include "fractal/run_flags.h"
#include "graphics/video_state.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/video.h"
#include "shell/exit_picture.h"
#include "shell/program.h"

namespace {

void show_exit_picture() {
  set_video_mode(0x13);
  const std::uint8_t* palette = exit_picture;
  for (int index = 0; index < 256; ++index, palette += 3)
    dac_write(static_cast<std::uint8_t>(index), palette[0], palette[1], palette[2]);
  const std::uint8_t* row = exit_picture + exit_picture_palette_size;
  for (int r = 0; r < exit_picture_height; ++r, row += exit_picture_width)
    std::memcpy(vga_window() + video.row_start[exit_picture_top + r], row, exit_picture_width);
}

}  // namespace

void exit_program() {
  if (!automatic_mode) {
    show_exit_picture();
    // The whole key is taken, an extended key's second code too, so none is left behind.
    if (exit_animation() == 0) kb_read();
  }
  console_text_colour(7);
  console_background(0);
  console_cursor_shape(CursorShape::Normal);
  set_video_mode(3);
  program_exit(0);
}
