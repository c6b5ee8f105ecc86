// The core for processors with AVX2 and FMA: SLEEF's fused family, the same bits in 1 and 4 lanes.
// Built with -mavx2 -mfma; used only when the processor has both.
#include <immintrin.h>
#include <sleef.h>

#include "fractal/maths_kernels.h"

namespace {

// SLEEF's finz u35 sine is written out below for arguments under 15 in magnitude, as an
// orbit's are: the same operations in the same order, so the same bits, but inline, so that the
// compiler interleaves the sines of a step. Vectors with any other argument go to SLEEF itself.
inline __m256d near(Quad x) {
  return _mm256_cmp_pd(_mm256_andnot_pd(_mm256_set1_pd(-0.0), (__m256d)x), _mm256_set1_pd(15.0), _CMP_LT_OS);
}

inline __m256d sin_near(__m256d x) {
  const __m256d sign = _mm256_set1_pd(-0.0);
  // The nearest multiple of pi; the same integer added to 1.5 * 2^52 has its parity as last bit.
  const __m256d t = _mm256_mul_pd(x, _mm256_set1_pd(0x1.45f306dc9c883p-2));
  const __m256d q = _mm256_round_pd(t, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  const __m256d k = _mm256_add_pd(t, _mm256_set1_pd(0x1.8p52));
  __m256d d = _mm256_fmadd_pd(q, _mm256_set1_pd(-0x1.921fb54442d18p+1), x);
  d = _mm256_fmadd_pd(q, _mm256_set1_pd(-0x1.1a62633145c07p-53), d);
  const __m256d s = _mm256_mul_pd(d, d);
  // An odd multiple of pi taken off flips the sign.
  d = _mm256_xor_pd(d, _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(k), 63)));
  const __m256d s2 = _mm256_mul_pd(s, s), s4 = _mm256_mul_pd(s2, s2);
  const __m256d p7 = _mm256_fmadd_pd(s, _mm256_set1_pd(-0x1.2622b22d526bep-57), _mm256_set1_pd(0x1.94fa618796592p-49));
  __m256d p5 = _mm256_fmadd_pd(s, _mm256_set1_pd(-0x1.ae7ea531357bfp-41), _mm256_set1_pd(0x1.6124601c23966p-33));
  p5 = _mm256_fmadd_pd(s2, p7, p5);
  const __m256d p3 = _mm256_fmadd_pd(s, _mm256_set1_pd(-0x1.ae64567cb5786p-26), _mm256_set1_pd(0x1.71de3a5568a50p-19));
  __m256d p1 = _mm256_fmadd_pd(s, _mm256_set1_pd(-0x1.a01a01a019fc7p-13), _mm256_set1_pd(0x1.111111111110fp-7));
  p1 = _mm256_fmadd_pd(s2, p3, p1);
  p1 = _mm256_fmadd_pd(s4, p5, p1);
  __m256d u = _mm256_fmadd_pd(s, p1, _mm256_set1_pd(-0x1.5555555555555p-3));
  u = _mm256_add_pd(_mm256_mul_pd(s, _mm256_mul_pd(u, d)), d);
  // Minus zero stays minus zero.
  const __m256d minus_zero = _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_castpd_si256(x), _mm256_castpd_si256(sign)));
  return _mm256_blendv_pd(u, x, minus_zero);
}

double sin_one(double v) { return Sleef_finz_sind1_u35purecfma(v); }

inline Quad sin_quad(Quad v) {
  return (Quad)(_mm256_movemask_pd(near(v)) == 0xF ? sin_near((__m256d)v) : Sleef_finz_sind4_u35avx2((__m256d)v));
}

inline void sin_quads(Quad& v0, Quad& v1, Quad& v2, Quad& v3, Quad& v4, bool five) {
  __m256d all = _mm256_and_pd(_mm256_and_pd(near(v0), near(v1)), _mm256_and_pd(near(v2), near(v3)));
  if (five) all = _mm256_and_pd(all, near(v4));
  if (__builtin_expect(_mm256_movemask_pd(all) != 0xF, 0)) {
    v0 = (Quad)Sleef_finz_sind4_u35avx2((__m256d)v0);
    v1 = (Quad)Sleef_finz_sind4_u35avx2((__m256d)v1);
    v2 = (Quad)Sleef_finz_sind4_u35avx2((__m256d)v2);
    v3 = (Quad)Sleef_finz_sind4_u35avx2((__m256d)v3);
    if (five) v4 = (Quad)Sleef_finz_sind4_u35avx2((__m256d)v4);
    return;
  }
  v0 = (Quad)sin_near((__m256d)v0);
  v1 = (Quad)sin_near((__m256d)v1);
  v2 = (Quad)sin_near((__m256d)v2);
  v3 = (Quad)sin_near((__m256d)v3);
  if (five) v4 = (Quad)sin_near((__m256d)v4);
}

inline __m256d far(Quad x) {
  return _mm256_cmp_pd(_mm256_andnot_pd(_mm256_set1_pd(-0.0), (__m256d)x), _mm256_set1_pd(15.0), _CMP_NLT_US);
}

inline void sin_quads_unchecked(Quad& v0, Quad& v1, Quad& v2, Quad& v3, Quad& v4, bool five, Quad& far_lanes) {
  __m256d any = _mm256_or_pd(_mm256_or_pd(far(v0), far(v1)), _mm256_or_pd(far(v2), far(v3)));
  if (five) any = _mm256_or_pd(any, far(v4));
  far_lanes = (Quad)_mm256_or_pd((__m256d)far_lanes, any);
  v0 = (Quad)sin_near((__m256d)v0);
  v1 = (Quad)sin_near((__m256d)v1);
  v2 = (Quad)sin_near((__m256d)v2);
  v3 = (Quad)sin_near((__m256d)v3);
  if (five) v4 = (Quad)sin_near((__m256d)v4);
}

double log_one(double v) { return Sleef_finz_logd1_u10purecfma(v); }
Quad log_quad(Quad v) { return (Quad)Sleef_finz_logd4_u10avx2((__m256d)v); }
Quad sqrt_quad(Quad v) { return (Quad)_mm256_sqrt_pd((__m256d)v); }

}  // namespace

MathsCore maths_avx2_core() { return kernel_core(MathsIsa::Avx2Fma, "avx2+fma"); }
