#pragma once
// The project's own sine, for the builds without SLEEF (MinGW-w64, Emscripten): within 1 ulp of
// the correctly rounded sine, and the same bits in one, two, four or eight lanes on every x86-64
// processor and in WebAssembly, as it uses only additions, multiplications and bit operations,
// each rounded once (no FMA).
// |x| < 2^20: Cody-Waite reduction by pi/2 in parts, the remainder kept as a sum of two doubles;
// beyond, and for no number, Payne-Hanek reduction with the bits of 2/pi, one lane at a time.
// The polynomials and constants: own_coefficients.h, from tools/derive_maths_coefficients.py.
#include <cmath>

#include "fractal/maths/own_coefficients.h"
#include "fractal/maths/own_lanes.h"

// Four lanes pass between local functions only, whatever their vector ABI.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace own_maths {
namespace {

constexpr double fast_limit = 0x1p20;   // k times each of pio2_parts[0..2] is exact below it
constexpr double round_shift = 0x1.8p52;  // x + it - it rounds x to an integer

// The rounding error of s = fl(a - b).
template <class V>
inline V difference_error(V a, V b, V s) {
  V bb = s - a;
  return (a - (s - bb)) - (b + bb);
}

// sin(hi + lo) in even quadrants and cos(hi + lo) in odd ones, for |hi + lo| <= pi/4 a little,
// lo below an ulp of hi, through one polynomial whose coefficients each lane chooses:
//   sin = hi + (lo - z/2 lo) + z hi S(z),  cos = (1 - z/2) + (its rounding error - hi lo) + z^2 C(z)
template <class V>
inline V quadrant_kernel(V hi, V lo, MaskOf<V> odd) {
  const V z = hi * hi, half = 0.5 * z, w = 1.0 - half;
  // Written out, so that the coefficients are constants of the code, not loads in a loop.
  auto c = [odd](int i) { return choose_constant<V>(odd, cosine_poly[i], sine_poly[i]); };
  const V q = c(0) + z * (c(1) + z * (c(2) + z * (c(3) + z * (c(4) + z * c(5)))));
  // Subtracted, so that the sine of -0 is -0.
  // The operands chosen rather than the results: hi lo - (1 - w - half), or half lo - lo.
  const V head = choose<V>(odd, w, hi);
  const V low = choose<V>(odd, hi, half) * lo - choose<V>(odd, (1.0 - w) - half, lo);
  return head - (low - z * choose<V>(odd, z, hi) * q);
}

// The sine of x from its remainder hi + lo and its quadrant (the low two bits of `quadrant`).
template <class V>
inline V from_quadrant(V hi, V lo, BitsOf<V> quadrant) {
  const V s = quadrant_kernel(hi, lo, odd_lanes<V>(quadrant));
  return double_of(bits_of(s) ^ ((quadrant << 62) & 0x8000000000000000ULL));
}

// The sine for |x| < 2^20; other lanes give something that the caller replaces.
template <class V>
inline V near_sine(V x) {
  const V shifted = x * two_over_pi + round_shift;
  const V k = shifted - round_shift;
  const V r = x - k * pio2_parts[0];  // exact: k pio2_parts[0] is, and lies near x
  // k times the second and third parts, both exact, as their rounded sum t and its error e.
  const V t2 = k * pio2_parts[1], t3 = k * pio2_parts[2];
  const V t = t2 + t3, e = (t2 - t) + t3;  // exact: |t2| > |t3|
  const V s = r - t, error = difference_error(r, t, s);
  // Subtracted, not added, so that -0 and the tiny keep their sign and value (k is +0 there).
  const V tail = (k * pio2_parts[3] + e) - error;
  const V hi = s - tail;  // |tail| < 2^-80 lies far below |s|, as no double's remainder is near it
  const V lo = (s - hi) - tail;
  // The low bits of `shifted` are k's, and 2^51 is a multiple of 4.
  return from_quadrant(hi, lo, bits_of(shifted));
}

// a b as a sum of two doubles (Dekker's product, with no FMA).
inline void exact_product(double a, double b, double& p, double& e) {
  auto split = [](double v, double& high, double& low) {
    double t = 0x1.0000002p27 * v;
    high = t - (t - v);
    low = v - high;
  };
  double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  p = a * b;
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// The sine of a finite |x| >= 2^20, or of no number: x 2/pi modulo 4 from 192 bits of 2/pi
// (those below contribute multiples of 4), in integers.
inline double far_sine(double x) {
  if (!std::isfinite(x)) return x - x;
  const std::uint64_t b = bits_of(x);
  const int exponent = int((b >> 52) & 0x7FF) - 1075;  // |x| = m 2^exponent, m an integer
  const std::uint64_t m = (b & 0xFFFFFFFFFFFFFULL) | (1ULL << 52);
  // Bit t of the table weighs 2^(63 - t); the first wanted weighs 2^(1 - exponent).
  const int first = 62 + exponent, word = first / 64, shift = first % 64;
  std::uint64_t c[3];
  for (int i = 0; i < 3; ++i)
    c[i] = (two_over_pi_bits[word + i] << shift) | (shift ? two_over_pi_bits[word + i + 1] >> (64 - shift) : 0);
  // The low 192 bits of m c, in three words from the least significant; they weigh 2^-190, and
  // the bits above are multiples of 4.
  typedef unsigned __int128 Wide;
  std::uint64_t p[3];
  Wide carry = 0;
  for (int i = 2; i >= 0; --i) {
    Wide t = Wide(m) * c[i] + carry;
    p[2 - i] = std::uint64_t(t);
    carry = t >> 64;
  }
  std::uint64_t quadrant = p[2] >> 62;
  // The fraction in 126 bits, taken to [-1/2, 1/2).
  __int128 fraction = __int128((Wide(p[2] & ((1ULL << 62) - 1)) << 64) | p[1]);
  if (fraction >= (__int128(1) << 125)) {
    fraction -= __int128(1) << 126;
    ++quadrant;
  }
  const double f_hi = double(fraction), f_lo = double(fraction - __int128(f_hi));
  double hi, lo;
  exact_product(f_hi * 0x1p-126, pio2_pair[0], hi, lo);
  lo += f_hi * 0x1p-126 * pio2_pair[1] + f_lo * 0x1p-126 * pio2_pair[0];
  const double r_hi = hi + lo, r_lo = lo - (r_hi - hi);
  const double s = from_quadrant(r_hi, r_lo, quadrant);
  return x < 0 ? -s : s;
}

}  // namespace

namespace {

// The sine of one double.
inline double sin_one(double x) { return std::fabs(x) < fast_limit ? near_sine(x) : far_sine(x); }

// The sine of every lane: the same bits as sin_one in each.
template <class V>
OWN_MATHS_LANES V sin_lanes(V x) {
  const V s = near_sine(x);
  const MaskOf<V> far = not_less(magnitude(x), splat<V>(fast_limit));
  return any(far) ? each_marked(x, s, far, far_sine) : s;
}

// Below it k is +0 in near_sine, whose reduction then gives hi = x and lo = +0 exactly.
constexpr double no_reduction_limit = 0.78;

// sin_lanes, but a vector whose every lane lies below no_reduction_limit skips the reduction:
// the same bits, at a third of the cost where orbits stay small. For the SIMD128 core; GCC 12
// for MinGW-w64 fails on it in the SSE2 core (an internal compiler error).
template <class V>
OWN_MATHS_LANES V sin_lanes_shortcut(V x) {
  if (!any(not_less(magnitude(x), splat<V>(no_reduction_limit)))) return quadrant_kernel(x, V{}, MaskOf<V>{});
  return sin_lanes(x);
}

}  // namespace
}  // namespace own_maths

#pragma GCC diagnostic pop
