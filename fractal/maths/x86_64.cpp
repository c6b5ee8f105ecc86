// The chooser of x86-64 builds: AVX-512F (with FMA), AVX2 with FMA, AVX, SSE2 (which every
// x86-64 processor has), then SLEEF's portable scalar core, asked of the processor at start-up;
// after them the project's own cores of the Windows build, never chosen here, to test and measure.
#include "fractal/maths/x86_features.h"

MathsCore maths_avx512_core();
MathsCore maths_avx2_core();
MathsCore maths_avx_core();
MathsCore maths_sse2_core();
MathsCore maths_purec_core();

namespace {

// SLEEF's AVX-512 and AVX2 cores use FMA as well.
bool has_avx512_fma() { return has_avx512f() && has_fma(); }
bool has_avx2_fma() { return has_avx2() && has_fma(); }

constexpr MathsCandidate candidates[] = {
    {MathsIsa::Avx512, has_avx512_fma, maths_avx512_core},
    {MathsIsa::Avx2Fma, has_avx2_fma, maths_avx2_core},
    {MathsIsa::Avx, has_avx, maths_avx_core},
    {MathsIsa::Sse2, always, maths_sse2_core},
    {MathsIsa::Purec, always, maths_purec_core},
    {MathsIsa::OwnAvx512, has_avx512f, maths_own_avx512_core},
    {MathsIsa::OwnAvx2, has_avx2, maths_own_avx2_core},
    {MathsIsa::OwnSse2, always, maths_own_sse2_core},
};

}  // namespace

MathsCandidates maths_candidates() { return {candidates, sizeof candidates / sizeof candidates[0]}; }
