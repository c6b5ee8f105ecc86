#include "fractal/image_parameters.h"

ImageParameters image;

namespace {
// Fixed fields of nine characters, as the screens print them.
constexpr char formula_names[4][9] = {"Standard", "Alpha", "Beta", "Gamma"};
}  // namespace

const char* formula_name(std::int16_t formula) { return formula_names[formula - 1]; }
