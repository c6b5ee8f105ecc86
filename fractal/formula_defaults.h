#pragma once
// The formulas, one row each: names, offered constants and window. Each row's step is its case
// in the maths core's combine (fractal/maths/kernels.h), built once per instruction set.
#include <cstdint>

struct FormulaDefaults {
  double a, b, c, d;
  double xmin, xmax, ymin, ymax;
};

struct FormulaRow {
  std::int16_t formula;      // a Formula
  const char* name;          // as the screens print it: "Standard"
  const char* option;        // as a poster's line writes it: "standard"
  FormulaDefaults defaults;  // what the dialogue offers and a poster assumes
};

constexpr int formula_count = 4;
extern const FormulaRow formula_rows[formula_count];

const FormulaRow* formula_row(std::int16_t formula);      // nullptr but for formula 1 to 4
const FormulaDefaults& formula_defaults(std::int16_t formula);  // Standard's for a formula out of range
constexpr double default_start = 0.1;                          // x0 and y0
