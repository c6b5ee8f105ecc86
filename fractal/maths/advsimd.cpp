// The core of every aarch64 processor: SLEEF's fused family (finz) on AdvSIMD, two lanes a
// vector, so four lanes are two vectors. Its bits are those of the x86-64 AVX2+FMA core.
#include <arm_neon.h>
#include <sleef.h>

#include "fractal/maths/kernels.h"

namespace {

// Applies a two-lane function to both halves of four lanes.
template <class F>
inline Quad pairwise(Quad v, F f) {
  const float64x2_t low = f(float64x2_t{v[0], v[1]}), high = f(float64x2_t{v[2], v[3]});
  return Quad{low[0], low[1], high[0], high[1]};
}

float64x2_t sin_pair(float64x2_t v) { return Sleef_finz_sind2_u35advsimd(v); }
float64x2_t log_pair(float64x2_t v) { return Sleef_finz_logd2_u10advsimd(v); }
float64x2_t sqrt_pair(float64x2_t v) { return vsqrtq_f64(v); }

double sin_one(double v) { return Sleef_finz_sind1_u35purecfma(v); }
Quad sin_quad(Quad v) { return pairwise(v, sin_pair); }
double log_one(double v) { return Sleef_finz_logd1_u10purecfma(v); }
Quad log_quad(Quad v) { return pairwise(v, log_pair); }
Quad sqrt_quad(Quad v) { return pairwise(v, sqrt_pair); }

}  // namespace

// Two groups of four lanes in flight, as on x86-64: each step then has 32 independent two-lane
// sine calls (Standard, both orbits) for the processor to overlap. Not measured on a real
// board; qemu's timings say nothing about it.
MathsCore maths_advsimd_core() { return kernel_core<2>(MathsIsa::AdvSimd, "advsimd", MathsFamily::Fused); }
