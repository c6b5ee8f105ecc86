#pragma once
// Each formula's offered constants and window: what the dialogue offers and a poster assumes.
#include <cstdint>

struct FormulaDefaults {
  double a, b, c, d;
  double xmin, xmax, ymin, ymax;
};

const FormulaDefaults& formula_defaults(std::int16_t formula);  // formula 1 to 4
constexpr double default_start = 0.1;                          // x0 and y0
