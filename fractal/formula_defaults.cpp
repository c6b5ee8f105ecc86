/*
 * Holds the formulas' table and finds rows by number, formula n at index n - 1.
 */
#include "fractal/formula_defaults.h"

#include "fractal/image_parameters.h"

// In the order of the formulas' numbers.
const FormulaRow formula_rows[formula_count] = {
    {Standard, "Standard", "standard", {-0.966918, 2.879879, 0.765145, 0.744728, -1.8, 1.8, -1.5, 1.5}},
    {Alpha, "Alpha", "alpha", {-1.804285, -2.513108, 0.957945, 0.0, -1.25, 3.25, -1.25, 3.0}},
    {Beta, "Beta", "beta", {2.039949, 1.322977, 0.0, 0.0, -0.2, 2.25, -1.0, 2.25}},
    {Gamma, "Gamma", "gamma", {-2.541705, -1.883264, 0.0, 0.0, -0.25, 2.25, -0.25, 2.25}},
};

const FormulaRow* formula_row(std::int16_t formula) {
  // 0 and 5 give nullptr, 4 the last row.
  return formula >= 1 && formula <= formula_count ? &formula_rows[formula - 1] : nullptr;
}

const FormulaDefaults& formula_defaults(std::int16_t formula) {
  const FormulaRow* row = formula_row(formula);
  // The fallback means the reference always names a table row, which lives as long as the program.
  return (row ? *row : formula_rows[0]).defaults;
}
