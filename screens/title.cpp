// The title: with VESA an attractor grows in four blues among the credits and is traced away
// again in black; without VESA a framed box that scrolls up after a key.
#include "screens/title.h"

#include "fractal/image_parameters.h"
#include "fractal/run_flags.h"
#include "graphics/palette.h"
#include "graphics/text.h"
#include "graphics/video_state.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/speed.h"
#include "platform/timer.h"

namespace {

constexpr std::int32_t first_drawn_pass = 200;
constexpr std::int32_t erasing_pass = 32000;
constexpr std::int32_t last_pass = 64000;

void set_title_parameters() {
  image.xmin = -2.0;
  image.xmax = 2.0;
  image.ymin = -2.0;
  image.ymax = 2.0;
  image.a = 2.618764;
  image.b = 1.084848;
  image.c = 0.872053;
  image.d = 0.592981;
  image.colour_scheme = Blue;
}

// At the pass of a credit group: the orbit's next colour, and the group's texts.
void credits_of_pass(std::int32_t pass, std::uint8_t& colour) {
  for (const TitleGroup& group : title_groups) {
    if (group.pass != pass) continue;
    colour = static_cast<std::uint8_t>(group.attractor_colour);
    for (int i = 0; i < group.count; ++i) {
      const TitleText& t = group.texts[i];
      draw_text(t.text, static_cast<std::int16_t>(t.x), static_cast<std::int16_t>(t.y),
                static_cast<std::uint8_t>(group.colour), 0);
    }
  }
}

void graphics_title() {
  set_title_parameters();
  set_video_mode(0x101);
  load_palette(image.colour_scheme, image.background);
  video.current_bank = -1;
  const double sx = video.width / (image.xmax - image.xmin);
  const double sy = video.height / (image.ymax - image.ymin);
  double x = 0.1, y = 0.1;
  std::uint8_t colour = 10;
  {
    PacedShow show;  // the passes are paced like an automatic picture
    for (std::int32_t pass = 1;; ++pass) {
      credits_of_pass(pass, colour);
      if (pass == erasing_pass) {
        colour = 0;
        x = y = 0.1;
      }
      if (pass == last_pass) break;
      Point next = formula_step(Standard, image.a, image.b, image.c, image.d, x, y);
      auto col = static_cast<std::int32_t>((x - image.xmin) * sx);
      auto row = static_cast<std::int32_t>((y - image.ymin) * sy);
      x = next.x;
      y = next.y;
      if (col >= 0 && col < video.width && row >= 0 && row < video.height && pass >= first_drawn_pass)
        put_pixel(static_cast<std::int16_t>(col), static_cast<std::int16_t>(row), colour);
      if (kb_hit()) break;
    }
  }
  kb_read();  // the key that ended the show, or the one awaited after it
  set_video_mode(3);
}

void text_title() {
  console_clear();
  console_text_colour(9);
  console_background(1);
  console_cursor_shape(CursorShape::Hidden);
  for (int i = 0; i < 14; ++i) {
    console_goto(18, 6 + i);
    console_write(title_box_lines[i]);
  }
  console_text_colour(0);
  console_background(0);
  kb_read();
  // The rectangle is one row and one column larger than the box, so it leaves nothing behind.
  for (int i = 0; i < 14; ++i) {
    bios_scroll_up(1, 0, 5, 17, 19, 61);
    delay_ms(500);
  }
}

}  // namespace

void title_sequence() {
  if (vesa_present)
    graphics_title();
  else
    text_title();
}
