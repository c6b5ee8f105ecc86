#pragma once
// The project's own natural logarithm, for the builds without SLEEF (MinGW-w64, Emscripten):
// within 1 ulp of the correctly rounded one, and the same bits in one, two or four lanes (no FMA,
// no table).
// x = 2^k m with m in [sqrt 2 / 2, sqrt 2); ln m = ln(1 + f) = 2s + s z L(z), s = f / (2 + f),
// z = s^2, summed so that f and k ln 2 come last. L and ln 2 in parts: own_coefficients.h.
#include <cmath>
#include <limits>

#include "fractal/maths/own_coefficients.h"
#include "fractal/maths/own_lanes.h"

namespace own_maths {
namespace {

constexpr std::uint64_t half_root_two_bits = 0x3FE6A09E667F3BCDULL;  // sqrt(2)/2, rounded
constexpr std::uint64_t one_bits = 0x3FF0000000000000ULL;
constexpr double smallest_normal = std::numeric_limits<double>::min();

// ln x for positive normal x, with `extra` added to its exponent k.
template <class V>
inline V normal_log(V x, double extra) {
  // Exponent and mantissa of x / (sqrt 2 / 2), the mantissa then brought back beside 1.
  const BitsOf<V> u = bits_of(x) + (one_bits - half_root_two_bits);
  const V k = double_of((u >> 52) | 0x4330000000000000ULL) - (0x1p52 + 1023.0 - extra);  // exact
  const V f = double_of((u & 0xFFFFFFFFFFFFFULL) + half_root_two_bits) - 1.0;
  const V s = f / (2.0 + f);
  const V z = s * s, w = z * z;
  const V odd = w * (log_poly[1] + w * (log_poly[3] + w * log_poly[5]));
  const V even = z * (log_poly[0] + w * (log_poly[2] + w * (log_poly[4] + w * log_poly[6])));
  const V half_square = 0.5 * f * f;
  return (((s * (half_square + (even + odd)) + k * ln2_parts[1]) - half_square) + f) + k * ln2_parts[0];
}

// ln of zero, of negative numbers, of subnormals, of infinity and of no number.
inline double unusual_log(double x) {
  if (x > 0 && x < smallest_normal) return normal_log(x * 0x1p54, -54.0);
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (x < 0) return std::numeric_limits<double>::quiet_NaN();
  return x + x;  // infinity, or no number
}

inline double log_one(double x) {
  return x >= smallest_normal && x < std::numeric_limits<double>::infinity() ? normal_log(x, 0.0) : unusual_log(x);
}

// The logarithm of every lane: the same bits as log_one in each.
template <class V>
OWN_MATHS_LANES V log_lanes(V x) {
  const V l = normal_log(x, 0.0);
  const MaskOf<V> unusual =
      below(x, splat<V>(smallest_normal)) | not_less(x, splat<V>(std::numeric_limits<double>::infinity()));
  return any(unusual) ? each_marked(x, l, unusual, unusual_log) : l;
}

}  // namespace
}  // namespace own_maths
