#pragma once
// What the benches share.
#include "fractal/image_parameters.h"

// The dialogue's offer for Standard, in the window it offers, on black.
inline void default_standard() {
  image = ImageParameters{};
  image.formula = Standard;
  image.a = -0.966918;
  image.b = 2.879879;
  image.c = 0.765145;
  image.d = 0.744728;
  image.x0 = image.y0 = 0.1;
  image.xmin = -1.8;
  image.xmax = 1.8;
  image.ymin = -1.5;
  image.ymax = 1.5;
  image.background = Black;
}
