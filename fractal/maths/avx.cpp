// The core for processors with AVX but no FMA: SLEEF's unfused family in four lanes.
// Built with -mavx; used only when the processor has it.
#include <sleef.h>

#include "fractal/maths/kernels.h"

namespace {
double sin_one(double v) { return Sleef_cinz_sind1_u35purec(v); }
Quad sin_quad(Quad v) { return (Quad)Sleef_cinz_sind4_u35avx((__m256d)v); }
double log_one(double v) { return Sleef_cinz_logd1_u10purec(v); }
Quad log_quad(Quad v) { return (Quad)Sleef_cinz_logd4_u10avx((__m256d)v); }
Quad sqrt_quad(Quad v) { return (Quad)_mm256_sqrt_pd((__m256d)v); }
}  // namespace

MathsCore maths_avx_core() { return kernel_core<2>(MathsIsa::Avx, "avx", MathsFamily::Unfused); }
