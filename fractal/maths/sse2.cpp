// The core every x86-64 processor runs: SLEEF's unfused family, four lanes as two pairs.
#include <sleef.h>

#include "fractal/maths/kernels.h"

namespace {

// Applies a two-lane function to both halves of four lanes.
template <auto f>
Quad pairwise(Quad v) {
  __m128d low = f(_mm_set_pd(v[1], v[0])), high = f(_mm_set_pd(v[3], v[2]));
  return Quad{low[0], low[1], high[0], high[1]};
}

__m128d sqrt_pair(__m128d v) { return _mm_sqrt_pd(v); }

double sin_one(double v) { return Sleef_cinz_sind1_u35purec(v); }
Quad sin_quad(Quad v) { return pairwise<Sleef_cinz_sind2_u35sse2>(v); }
double log_one(double v) { return Sleef_cinz_logd1_u10purec(v); }
Quad log_quad(Quad v) { return pairwise<Sleef_cinz_logd2_u10sse2>(v); }
Quad sqrt_quad(Quad v) { return pairwise<sqrt_pair>(v); }

}  // namespace

MathsCore maths_sse2_core() { return kernel_core<2>(MathsIsa::Sse2, "sse2", MathsFamily::Unfused); }
