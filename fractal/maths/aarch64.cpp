// The chooser of aarch64 builds: AdvSIMD, which every aarch64 processor has (ARMv8-A makes it
// part of the architecture), then SLEEF's portable scalar core.
#include "fractal/maths_core.h"

MathsCore maths_advsimd_core();
MathsCore maths_purec_core();

namespace {

bool always() { return true; }

constexpr MathsCandidate candidates[] = {
    {MathsIsa::AdvSimd, always, maths_advsimd_core},
    {MathsIsa::Purec, always, maths_purec_core},
};

}  // namespace

MathsCandidates maths_candidates() { return {candidates, sizeof candidates / sizeof candidates[0]}; }
