// The chooser of x86-64 builds without SLEEF (MinGW-w64): the project's own sine and logarithm,
// in AVX-512F, AVX2 or SSE2 (which every x86-64 processor has), the best the processor has. All
// give the same bits, so a picture is the same on every such machine.
#include "fractal/maths/x86_features.h"

namespace {

constexpr MathsCandidate candidates[] = {
    {MathsIsa::OwnAvx512, has_avx512f, maths_own_avx512_core},
    {MathsIsa::OwnAvx2, has_avx2, maths_own_avx2_core},
    {MathsIsa::OwnSse2, always, maths_own_sse2_core},
};

}  // namespace

MathsCandidates maths_candidates() { return {candidates, sizeof candidates / sizeof candidates[0]}; }
