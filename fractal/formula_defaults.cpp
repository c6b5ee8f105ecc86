/*
 * Looks up a formula's constants and window in a fixed table and returns a reference into it,
 * valid for the whole run.
 */
#include "fractal/formula_defaults.h"

#include "fractal/image_parameters.h"

namespace {
// Indexed by formula - 1.
constexpr FormulaDefaults defaults[4] = {
    {-0.966918, 2.879879, 0.765145, 0.744728, -1.8, 1.8, -1.5, 1.5},  // Standard
    {-1.804285, -2.513108, 0.957945, 0.0, -1.25, 3.25, -1.25, 3.0},   // Alpha
    {2.039949, 1.322977, 0.0, 0.0, -0.2, 2.25, -1.0, 2.25},           // Beta
    {-2.541705, -1.883264, 0.0, 0.0, -0.25, 2.25, -0.25, 2.25},       // Gamma
};
}  // namespace

// Numbers outside 1 to 4 get Standard's row: 5 gives index 0, 4 gives index 3.
const FormulaDefaults& formula_defaults(std::int16_t formula) {
  return defaults[formula >= Standard && formula <= Gamma ? formula - 1 : 0];
}
