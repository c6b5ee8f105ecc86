// The core for processors with AVX-512F: SLEEF's fused family, the bits of the AVX2+FMA core,
// the map's many orbits eight lanes a vector. Built with -mavx512f -mfma; used only when the
// processor has both.
#include <immintrin.h>
#include <sleef.h>

#define KERNELS_EIGHT_LANES
#include "fractal/maths/kernels.h"

namespace {

double sin_one(double v) { return Sleef_finz_sind1_u35purecfma(v); }
inline Quad sin_quad(Quad v) { return (Quad)Sleef_finz_sind4_u35avx2((__m256d)v); }
inline Octo sin_octo(Octo v) { return (Octo)Sleef_finz_sind8_u35avx512f((__m512d)v); }

double log_one(double v) { return Sleef_finz_logd1_u10purecfma(v); }
Quad log_quad(Quad v) { return (Quad)Sleef_finz_logd4_u10avx2((__m256d)v); }
Octo log_octo(Octo v) { return (Octo)Sleef_finz_logd8_u10avx512f((__m512d)v); }
Quad sqrt_quad(Quad v) { return (Quad)_mm256_sqrt_pd((__m256d)v); }
// All lanes through the masked form, whose plain one makes GCC 12 warn of its undefined source.
Octo sqrt_octo(Octo v) { return (Octo)_mm512_mask_sqrt_pd((__m512d)v, 0xFF, (__m512d)v); }

}  // namespace

// Four groups of eight lanes, the 32 pixels of the map's stop check: measured, two are slower.
MathsCore maths_avx512_core() { return kernel_core<4, Octo>(MathsIsa::Avx512, "avx512", MathsFamily::Fused); }
