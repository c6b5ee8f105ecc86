// The project's own sine and logarithm (own_sine.h, own_log.h) in two lanes of SSE2, which
// every x86-64 processor has; four lanes are two pairs. The same bits as the AVX2 core.
#include <emmintrin.h>

#include "fractal/maths/kernels.h"
#include "fractal/maths/own_log.h"
#include "fractal/maths/own_sine.h"

namespace {

using own_maths::Two;

// Applies a two-lane function to both halves of four lanes.
template <Two (*f)(Two)>
inline Quad pairwise(Quad v) {
  const Two low = f(Two{v[0], v[1]}), high = f(Two{v[2], v[3]});
  return Quad{low[0], low[1], high[0], high[1]};
}

[[gnu::always_inline]] inline Two sin_pair(Two v) { return own_maths::sin_lanes(v); }
[[gnu::always_inline]] inline Two log_pair(Two v) { return own_maths::log_lanes(v); }
Two sqrt_pair(Two v) { return (Two)_mm_sqrt_pd((__m128d)v); }

double sin_one(double v) { return own_maths::sin_one(v); }
[[gnu::always_inline]] inline Quad sin_quad(Quad v) { return pairwise<sin_pair>(v); }
double log_one(double v) { return own_maths::log_one(v); }
[[gnu::always_inline]] inline Quad log_quad(Quad v) { return pairwise<log_pair>(v); }
Quad sqrt_quad(Quad v) { return pairwise<sqrt_pair>(v); }

}  // namespace

MathsCore maths_own_sse2_core() { return kernel_core<2>(MathsIsa::OwnSse2, "own-sse2", MathsFamily::Own); }
