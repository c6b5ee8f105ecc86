/*
 * Holds the shared picture record; a formula without a row gets an empty name.
 */
#include "fractal/image_parameters.h"

#include "fractal/formula_defaults.h"

ImageParameters image;

const char* formula_name(std::int16_t formula) {
  const FormulaRow* row = formula_row(formula);
  return row ? row->name : "";
}
