// The core for processors with AVX2 and FMA: SLEEF's fused family, the same bits in 1 and 4 lanes.
// Built with -mavx2 -mfma; used only when the processor has both.
#include <immintrin.h>
#include <sleef.h>

#include "fractal/maths/kernels.h"

namespace {

double sin_one(double v) { return Sleef_finz_sind1_u35purecfma(v); }
inline Quad sin_quad(Quad v) { return (Quad)Sleef_finz_sind4_u35avx2((__m256d)v); }

double log_one(double v) { return Sleef_finz_logd1_u10purecfma(v); }
Quad log_quad(Quad v) { return (Quad)Sleef_finz_logd4_u10avx2((__m256d)v); }
Quad sqrt_quad(Quad v) { return (Quad)_mm256_sqrt_pd((__m256d)v); }

}  // namespace

// Four groups in flight: measured, two and eight are slower; each sine call spills the registers
// anyway, and more independent calls overlap in the processor.
MathsCore maths_avx2_core() { return kernel_core<4>(MathsIsa::Avx2Fma, "avx2+fma", MathsFamily::Fused); }
