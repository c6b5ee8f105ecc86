// The project's own sine and logarithm (own_sine.h, own_log.h) in the two-lane vectors of
// WebAssembly SIMD128, for the web build: four lanes are two vectors. The same bits as the
// x86-64 own cores, as wasm's arithmetic rounds each operation once and has no FMA here.
// Built with -msimd128.
#include <wasm_simd128.h>

#include "fractal/maths/kernels.h"
#include "fractal/maths/own_log.h"
#include "fractal/maths/own_sine.h"

namespace {

double sin_one(double v) { return own_maths::sin_one(v); }
[[gnu::always_inline]] inline Quad sin_quad(Quad v) { return own_maths::sin_lanes_shortcut(v); }
double log_one(double v) { return own_maths::log_one(v); }
[[gnu::always_inline]] inline Quad log_quad(Quad v) { return own_maths::log_lanes(v); }
Quad sqrt_quad(Quad v) {
  const own_maths::Two low = (own_maths::Two)wasm_f64x2_sqrt((v128_t)own_maths::Two{v[0], v[1]});
  const own_maths::Two high = (own_maths::Two)wasm_f64x2_sqrt((v128_t)own_maths::Two{v[2], v[3]});
  return Quad{low[0], low[1], high[0], high[1]};
}

}  // namespace

MathsCore maths_own_simd128_core() {
  return kernel_core<2>(MathsIsa::OwnSimd128, "own-simd128", MathsFamily::Own);
}
