#pragma once
// What the next picture is: the formula family, its constants, start point and window.
#include <cmath>
#include <cstdint>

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

struct Point {
  double x, y;
};

// One iteration step; both new coordinates come from the old pair.
inline Point formula_step(std::int16_t formula, double a, double b, double c, double d, double x, double y) {
  switch (formula) {
    case Standard: return {std::sin(y * b) + c * std::sin(x * b), std::sin(x * a) + d * std::sin(y * a)};
    case Alpha: {
      double sxb = std::sin(x * b), sya = std::sin(y * a), syc = std::sin(y * c);
      return {std::sin(y * b) + sxb * sxb + sxb * sxb * sxb, std::sin(x * a) + sya * sya + syc * syc * syc};
    }
    case Beta: {
      double sxb = std::sin(x * b), sya = std::sin(y * a);
      return {std::sin(y * b) + sxb * sxb, std::sin(x * a) + sya * sya};
    }
    default: {  // Gamma
      double sxb = std::sin(x * b), sya = std::sin(y * a);
      return {std::fabs(std::sin(y * b)) + sxb * sxb, std::fabs(std::sin(x * a)) + sya * sya};
    }
  }
}
