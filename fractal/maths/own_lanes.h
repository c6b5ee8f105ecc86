#pragma once
// What the project's own sine and logarithm (own_sine.h, own_log.h) need of a double or of a
// vector of two, four or eight: its bits as unsigned integers, lane masks, and a choice by mask. The
// same source serves every width, so every width gives the same bits.
#include <cstdint>
#include <cstring>
#ifdef __AVX512F__
#include <immintrin.h>
#endif

// Four lanes pass between local functions only, whatever their vector ABI.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// The functions of all lanes are called, not inlined, where they are long; Windows' convention
// would pass their vectors through memory and save xmm6 to xmm15 at each call, the System V
// one passes them in registers.
#if defined(_WIN32) && defined(__x86_64__)
#define OWN_MATHS_LANES __attribute__((sysv_abi)) inline
#else
#define OWN_MATHS_LANES inline
#endif

namespace own_maths {
namespace {

typedef double Two __attribute__((vector_size(16)));
typedef unsigned long long TwoBits __attribute__((vector_size(16)));
typedef double Four __attribute__((vector_size(32)));
typedef unsigned long long FourBits __attribute__((vector_size(32)));
typedef double Eight __attribute__((vector_size(64)));
typedef unsigned long long EightBits __attribute__((vector_size(64)));

template <class V>
struct Shape;
template <>
struct Shape<double> {
  using Bits = std::uint64_t;
  static constexpr int lanes = 1;
};
template <>
struct Shape<Two> {
  using Bits = TwoBits;
  static constexpr int lanes = 2;
};
template <>
struct Shape<Four> {
  using Bits = FourBits;
  static constexpr int lanes = 4;
};
template <>
struct Shape<Eight> {
  using Bits = EightBits;
  static constexpr int lanes = 8;
};
template <class V>
using BitsOf = typename Shape<V>::Bits;

inline std::uint64_t bits_of(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
inline double double_of(std::uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}
inline TwoBits bits_of(Two v) { return (TwoBits)v; }
inline Two double_of(TwoBits b) { return (Two)b; }
inline FourBits bits_of(Four v) { return (FourBits)v; }
inline Four double_of(FourBits b) { return (Four)b; }
inline EightBits bits_of(Eight v) { return (EightBits)v; }
inline Eight double_of(EightBits b) { return (Eight)b; }

// A choice of lanes: all ones in the chosen lanes of a vector of bits, or, in eight lanes of
// AVX-512, a mask register, which a comparison fills and a blend reads with no step between.
template <class V>
struct MaskShape {
  using Type = BitsOf<V>;
};
#ifdef __AVX512F__
template <>
struct MaskShape<Eight> {
  using Type = __mmask8;
};
#endif
template <class V>
using MaskOf = typename MaskShape<V>::Type;

// The lanes where !(a < b), and those where !(a >= b): no numbers in both.
inline std::uint64_t not_less(double a, double b) { return a < b ? 0 : ~0ULL; }
inline TwoBits not_less(Two a, Two b) { return ~(TwoBits)(a < b); }
inline FourBits not_less(Four a, Four b) { return ~(FourBits)(a < b); }
inline std::uint64_t below(double a, double b) { return a >= b ? 0 : ~0ULL; }
inline TwoBits below(Two a, Two b) { return ~(TwoBits)(a >= b); }
inline FourBits below(Four a, Four b) { return ~(FourBits)(a >= b); }
#ifdef __AVX512F__
inline __mmask8 not_less(Eight a, Eight b) { return _mm512_cmp_pd_mask((__m512d)a, (__m512d)b, _CMP_NLT_UQ); }
inline __mmask8 below(Eight a, Eight b) { return _mm512_cmp_pd_mask((__m512d)a, (__m512d)b, _CMP_NGE_UQ); }
#else
inline EightBits not_less(Eight a, Eight b) { return ~(EightBits)(a < b); }
inline EightBits below(Eight a, Eight b) { return ~(EightBits)(a >= b); }
#endif

// The lanes whose integer has its lowest bit set.
template <class V>
inline MaskOf<V> odd_lanes(BitsOf<V> n) {
  return -(n & 1);
}
#ifdef __AVX512F__
template <>
inline __mmask8 odd_lanes<Eight>(EightBits n) {
  return _mm512_test_epi64_mask((__m512i)n, _mm512_set1_epi64(1));
}
#endif

template <class V>
inline V splat(double v) {
  return V{} + v;
}

// `yes` where the mask is set, `no` elsewhere; a blend where the instruction set has one.
template <class V>
inline V choose(MaskOf<V> mask, V yes, V no) {
  return double_of((bits_of(yes) & mask) | (bits_of(no) & ~mask));
}
#ifdef __AVX__
template <>
inline Four choose<Four>(FourBits mask, Four yes, Four no) {
  return (Four)__builtin_ia32_blendvpd256((Four)no, (Four)yes, (Four)mask);
}
#endif
#ifdef __AVX512F__
template <>
inline Eight choose<Eight>(__mmask8 mask, Eight yes, Eight no) {
  return (Eight)_mm512_mask_blend_pd(mask, (__m512d)no, (__m512d)yes);
}
#endif

// The same choice between two constants: one operation fewer where there is no blend, as their
// difference in bits is a constant too.
template <class V>
inline V choose_constant(MaskOf<V> mask, double yes, double no) {
  const BitsOf<V> no_bits = bits_of(splat<V>(no)), apart = bits_of(splat<V>(yes)) ^ no_bits;
  return double_of(no_bits ^ (apart & mask));
}
#ifdef __AVX__
template <>
inline Four choose_constant<Four>(FourBits mask, double yes, double no) {
  return choose<Four>(mask, splat<Four>(yes), splat<Four>(no));
}
#endif
#ifdef __AVX512F__
template <>
inline Eight choose_constant<Eight>(__mmask8 mask, double yes, double no) {
  return choose<Eight>(mask, splat<Eight>(yes), splat<Eight>(no));
}
#endif

template <class V>
inline V magnitude(V v) {
  return double_of(bits_of(v) & 0x7FFFFFFFFFFFFFFFULL);
}

inline bool any(std::uint64_t m) { return m != 0; }
inline bool any(TwoBits m) { return (m[0] | m[1]) != 0; }
#ifdef __AVX__
inline bool any(FourBits m) { return __builtin_ia32_movmskpd256((Four)m) != 0; }
#else
inline bool any(FourBits m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }
#endif
#ifdef __AVX512F__
inline bool any(__mmask8 m) { return m != 0; }
inline bool marked(__mmask8 m, int lane) { return (m >> lane) & 1; }
#else
inline bool any(EightBits m) {
  const FourBits low{m[0], m[1], m[2], m[3]}, high{m[4], m[5], m[6], m[7]};
  return any(low | high);
}
#endif
template <class Bits>
inline bool marked(Bits m, int lane) {
  return m[lane] != 0;
}

// The lanes that `mask` selects through the scalar `f`, which the rare inputs need.
template <class V, class F>
inline V each_marked(V v, V result, MaskOf<V> mask, F f) {
  if constexpr (Shape<V>::lanes == 1) {
    return mask ? f(v) : result;
  } else {
    for (int i = 0; i < Shape<V>::lanes; ++i)
      if (marked(mask, i)) result[i] = f(v[i]);
    return result;
  }
}

}  // namespace
}  // namespace own_maths

#pragma GCC diagnostic pop
