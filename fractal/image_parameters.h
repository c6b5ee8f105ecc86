#pragma once
// What the next picture is: the formula family, its constants, start point and window.
#include <cstdint>

#include "fractal/maths_core.h"
#include "graphics/palette.h"

enum Formula : std::int16_t { Standard = 1, Alpha = 2, Beta = 3, Gamma = 4 };

struct ImageParameters {
  std::int16_t formula;
  double a, b, c, d;
  double x0, y0;
  double xmin, xmax, ymin, ymax;
  std::int16_t colour_scheme;  // a ColourScheme
  std::int16_t background;     // a BackgroundColour
  double lyapunov;             // natural logarithm
  double lyapunov_base2;
};

extern ImageParameters image;

constexpr double base2_factor = 1.442694;

const char* formula_name(std::int16_t formula);  // "Standard", "Alpha", "Beta", "Gamma"
inline bool formula_uses_c(std::int16_t formula) { return formula < 3; }
inline bool formula_uses_d(std::int16_t formula) { return formula < 2; }

// One iteration step; both new coordinates come from the old pair.
inline Point formula_step(std::int16_t formula, double a, double b, double c, double d, double x, double y) {
  return maths.step(formula, a, b, c, d, x, y);
}
