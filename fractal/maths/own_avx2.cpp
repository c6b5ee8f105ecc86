// The project's own sine and logarithm (own_sine.h, own_log.h) in four lanes of AVX2: the same
// bits as the SSE2 core, on any processor. Built with -mavx2 and no FMA; used only when the
// processor has AVX2.
#include <immintrin.h>

#include "fractal/maths/kernels.h"
#include "fractal/maths/own_log.h"
#include "fractal/maths/own_sine.h"

namespace {

double sin_one(double v) { return own_maths::sin_one(v); }
[[gnu::always_inline]] inline Quad sin_quad(Quad v) { return own_maths::sin_lanes(v); }
double log_one(double v) { return own_maths::log_one(v); }
[[gnu::always_inline]] inline Quad log_quad(Quad v) { return own_maths::log_lanes(v); }
Quad sqrt_quad(Quad v) { return (Quad)_mm256_sqrt_pd((__m256d)v); }

}  // namespace

MathsCore maths_own_avx2_core() { return kernel_core<4>(MathsIsa::OwnAvx2, "own-avx2", MathsFamily::Own); }
