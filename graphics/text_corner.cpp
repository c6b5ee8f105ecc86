// The prompts in the top-left corner, removed again without a trace.
#include "graphics/text.h"

#include "graphics/video_state.h"

// Keeps the picture under a prompt so that it can be put back. Both prompts are 18 characters of 8
// pixels, exactly the 144 that the buffer holds per row; a longer text would leave pixels behind.
// corner_saved is only read here, so setting and clearing it falls to the callers.
std::int16_t corner_buffer[corner_height][corner_width];
std::int16_t corner_saved = 0;

namespace {

constexpr std::uint8_t prompt_foreground = 83;

void save_corner() {
  for (int y = 0; y < corner_height; ++y)
    for (int x = 0; x < corner_width; ++x)
      corner_buffer[y][x] = get_pixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

void restore_corner() {
  for (int y = 0; y < corner_height; ++y)
    for (int x = 0; x < corner_width; ++x)
      put_pixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                static_cast<std::uint8_t>(corner_buffer[y][x]));
}

}  // namespace

void corner_label(std::int16_t kind) {
  switch (kind) {
    case 1:
      save_corner();
      draw_text(" Tab for GIF save ", 0, 0, prompt_foreground, 0);
      break;
    case 2:
      // While a prompt is up, saving again would overwrite the stored picture with the prompt's
      // own pixels.
      if (corner_saved == 0) save_corner();
      draw_text(" Tab for grid     ", 0, 0, prompt_foreground, 0);
      break;
    case 3: restore_corner(); break;
    default: break;
  }
}
