// The project's own sine and logarithm (own_sine.h, own_log.h) in eight lanes of AVX-512F, for
// the map's many orbits, and four of AVX2 for the rest: the same bits as the SSE2 core. Built
// with -mavx512f and no FMA; used only when the processor has AVX-512F.
#include <immintrin.h>

#define KERNELS_EIGHT_LANES
#include "fractal/maths/kernels.h"
#include "fractal/maths/own_log.h"
#include "fractal/maths/own_sine.h"

namespace {

double sin_one(double v) { return own_maths::sin_one(v); }
[[gnu::always_inline]] inline Quad sin_quad(Quad v) { return own_maths::sin_lanes(v); }
[[gnu::always_inline]] inline Octo sin_octo(Octo v) { return own_maths::sin_lanes(v); }
double log_one(double v) { return own_maths::log_one(v); }
[[gnu::always_inline]] inline Quad log_quad(Quad v) { return own_maths::log_lanes(v); }
[[gnu::always_inline]] inline Octo log_octo(Octo v) { return own_maths::log_lanes(v); }
Quad sqrt_quad(Quad v) { return (Quad)_mm256_sqrt_pd((__m256d)v); }
// All lanes through the masked form, whose plain one makes GCC 12 warn of its undefined source.
Octo sqrt_octo(Octo v) { return (Octo)_mm512_mask_sqrt_pd((__m512d)v, 0xFF, (__m512d)v); }

}  // namespace

// Two groups of eight lanes, as fast as four natively. Four spill many registers, and MinGW's GCC
// spills 64-byte vectors unaligned (Windows aligns the stack to 16 only): a tenth slower there.
MathsCore maths_own_avx512_core() { return kernel_core<2, Octo>(MathsIsa::OwnAvx512, "own-avx512", MathsFamily::Own); }
