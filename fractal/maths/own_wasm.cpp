// The chooser of the web build (Emscripten): the project's own sine and logarithm in SIMD128,
// which a browser either has or cannot load the page without, so there is nothing to choose.
#include "fractal/maths_core.h"

MathsCore maths_own_simd128_core();

namespace {

bool always() { return true; }

constexpr MathsCandidate candidates[] = {{MathsIsa::OwnSimd128, always, maths_own_simd128_core}};

}  // namespace

MathsCandidates maths_candidates() { return {candidates, 1}; }
