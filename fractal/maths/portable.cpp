// The chooser of every other architecture with SLEEF: its portable scalar core alone.
#include "fractal/maths_core.h"

MathsCore maths_purec_core();

namespace {

bool always() { return true; }

constexpr MathsCandidate candidates[] = {{MathsIsa::Purec, always, maths_purec_core}};

}  // namespace

MathsCandidates maths_candidates() { return {candidates, 1}; }
