// The core for processors with AVX but no FMA: SLEEF's unfused family in four lanes.
// Built with -mavx; used only when the processor has it.
#include <sleef.h>

#include "fractal/maths_kernels.h"

namespace {
double sin_one(double v) { return Sleef_cinz_sind1_u35purec(v); }
Quad sin_quad(Quad v) { return (Quad)Sleef_cinz_sind4_u35avx((__m256d)v); }
inline void sin_quads(Quad& v0, Quad& v1, Quad& v2, Quad& v3, Quad& v4, bool five) {
  v0 = sin_quad(v0);
  v1 = sin_quad(v1);
  v2 = sin_quad(v2);
  v3 = sin_quad(v3);
  if (five) v4 = sin_quad(v4);
}
double log_one(double v) { return Sleef_cinz_logd1_u10purec(v); }
Quad log_quad(Quad v) { return (Quad)Sleef_cinz_logd4_u10avx((__m256d)v); }
Quad sqrt_quad(Quad v) { return (Quad)_mm256_sqrt_pd((__m256d)v); }
}  // namespace

MathsCore maths_avx_core() { return kernel_core(MathsIsa::Avx, "avx"); }
