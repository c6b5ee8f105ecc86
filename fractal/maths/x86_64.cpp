// The chooser of x86-64 builds: AVX-512F (with FMA), AVX2 with FMA, AVX, SSE2 (which every
// x86-64 processor has), then SLEEF's portable scalar core, asked of the processor at start-up;
// after them the project's own cores of the Windows build, never chosen here, to test and measure.
#include "fractal/maths_core.h"

MathsCore maths_avx512_core();
MathsCore maths_avx2_core();
MathsCore maths_avx_core();
MathsCore maths_sse2_core();
MathsCore maths_purec_core();
MathsCore maths_own_avx512_core();
MathsCore maths_own_avx2_core();
MathsCore maths_own_sse2_core();

namespace {

// The start-up choice runs among the static constructors, before the processor model is read.
bool has_avx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("fma");
}
bool has_avx2_fma() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}
bool has_avx() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
}
bool has_own_avx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f");
}
bool has_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
bool always() { return true; }

constexpr MathsCandidate candidates[] = {
    {MathsIsa::Avx512, has_avx512, maths_avx512_core},
    {MathsIsa::Avx2Fma, has_avx2_fma, maths_avx2_core},
    {MathsIsa::Avx, has_avx, maths_avx_core},
    {MathsIsa::Sse2, always, maths_sse2_core},
    {MathsIsa::Purec, always, maths_purec_core},
    {MathsIsa::OwnAvx512, has_own_avx512, maths_own_avx512_core},
    {MathsIsa::OwnAvx2, has_avx2, maths_own_avx2_core},
    {MathsIsa::OwnSse2, always, maths_own_sse2_core},
};

}  // namespace

MathsCandidates maths_candidates() { return {candidates, sizeof candidates / sizeof candidates[0]}; }
