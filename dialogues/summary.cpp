// Only the numbers that made the picture are listed; unused rows stay blank in place.
#include "dialogues/summary.h"

#include "dialogues/backdrop.h"
#include "dialogues/box_lines.h"
#include "fractal/image_parameters.h"
#include "graphics/video_state.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace {

// Leaves rows 17 and 21 to show_parameters, which lays a separator over the side line and closes
// the box.
void draw_frame() {
  write_at(13, 5, box_top());
  write_at(13, 6, " \xBA                      VELMORIX                      \xBA ");
  write_at(13, 7, " \xBA         Parameters of the preceding image:         \xBA ");
  write_at(13, 8, box_separator());
  for (int row = 9; row <= 20; ++row) write_at(13, row, box_side());
}

// The space flag in the callers' formats keeps a column for the sign, so 0.1 and -0.1 line up.
void value_line(int row, const char* format, double value) {
  console_goto(30, row);
  console_printf(format, value);
}

}  // namespace

void show_parameters() {
  set_video_mode(3);
  draw_backdrop(5, 21, 12, 4);
  console_text_colour(4);
  console_background(7);
  draw_frame();
  // A map varies a and b from pixel to pixel and leaves the last pair drawn in the record, so no
  // single value describes it.
  const bool attractor = image.colour_scheme != LyapunovMap;
  if (attractor) {
    value_line(9, "a:    % .12f", image.a);
    value_line(10, "b:    % .12f", image.b);
  }
  // Both stay fixed across a map, so the formula alone decides: Standard shows c and d, Alpha only
  // c, Beta and Gamma neither.
  if (formula_uses_c(image.formula)) value_line(11, "c:    % .12f", image.c);
  if (formula_uses_d(image.formula)) value_line(12, "d:    % .12f", image.d);
  if (attractor) {
    value_line(13, "xmin: % .12f", image.xmin);
    value_line(14, "xmax: % .12f", image.xmax);
    value_line(15, "ymin: % .12f", image.ymin);
    value_line(16, "ymax: % .12f", image.ymax);
  }
  write_at(13, 17, box_separator());
  console_goto(17, 18);
  console_printf("Formula: %s", formula_name(image.formula));
  console_goto(17, 19);
  console_printf("x0: %.12f  y0: %.12f", image.x0, image.y0);
  if (attractor) {
    console_goto(17, 20);
    console_printf("Lyapunov exponent: %.6f  (%.6f base 2)", image.lyapunov, image.lyapunov_base2);
  }
  write_at(13, 21, box_bottom());
  kb_read();
  // Reset before the clear, so that later text does not inherit the box's colours.
  console_text_colour(7);
  console_background(0);
  console_clear();
}
