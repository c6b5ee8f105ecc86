// Written by tools/derive_maths_coefficients.py with mpmath; do not edit.
#pragma once
#include <cstdint>

namespace own_maths {

// sin x = x + x^3 (s0 + s1 z + ... + s5 z^5), z = x^2, |x| <= 0.7854; weighted error of the minimax fit, in doubles: 2^-57.89
constexpr double sine_poly[] = {
    -0x1.5555555555548p-3,  // -0.1666666666666663
    0x1.111111110f730p-7,  // 0.00833333333332184
    -0x1.a01a019be9217p-13,  // -0.00019841269829358528
    0x1.71de35552b52cp-19,  // 2.7557313538514234e-06
    -0x1.ae5e4b83e46f4p-26,  // -2.5050734389257543e-08
    0x1.5d8b559495e1dp-33,  // 1.5895433289345187e-10
};

// cos x = 1 - z/2 + z^2 (c0 + c1 z + ... + c5 z^5), |x| <= 0.7854; weighted error of the minimax fit, in doubles: 2^-63.94
constexpr double cosine_poly[] = {
    0x1.555555555554bp-5,  // 0.041666666666666595
    -0x1.6c16c16c15015p-10,  // -0.0013888888888873342
    0x1.a01a019c8f254p-16,  // 2.480158728900208e-05
    -0x1.27e4f7f19148bp-22,  // -2.755731421703886e-07
    0x1.1ee9dbcefbddep-29,  // 2.087570539602921e-09
    -0x1.8fa684873ff41p-37,  // -1.1358749239936787e-11
};

// ln(1 + f) = 2s + s z (l0 + l1 z + ... + l6 z^6), s = f/(2 + f), z = s^2, |s| <= 0.1716; weighted error of the minimax fit, in doubles: 2^-59.49
constexpr double log_poly[] = {
    0x1.5555555555592p-1,  // 0.6666666666666734
    0x1.999999997fed7p-2,  // 0.39999999999416275
    0x1.24924941e74e0p-2,  // 0.28571428742163896
    0x1.c71c520e0fad6p-3,  // 0.22222198586856362
    0x1.74663e71f07b5p-3,  // 0.18183563981261633
    0x1.39a1bc6f4113cp-3,  // 0.15314051832695863
    0x1.2f05a792bdd5bp-3,  // 0.1479600040108647
};

// pi/2 in four parts, the first three of 33 bits: k times each is exact for |k| < 2^20.
constexpr double pio2_parts[] = {0x1.921fb54400000p+0, 0x1.0b4611a600000p-34, 0x1.3198a2e000000p-69, 0x1.b839a252049c1p-104};
// pi/2 as a double and the rest, for the reduction of huge arguments.
constexpr double pio2_pair[] = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr double two_over_pi = 0x1.45f306dc9c883p-1;
// ln 2 in a part of 40 bits, k times which is exact for every exponent, and the rest.
constexpr double ln2_parts[] = {0x1.62e42fefa2000p-1, 0x1.9ef35793c7673p-41};
// The bits of 2/pi, 64 a word, after a word of zeros: enough for every double's exponent.
constexpr std::uint64_t two_over_pi_bits[] = {
    0x0000000000000000ULL, 0xa2f9836e4e441529ULL, 0xfc2757d1f534ddc0ULL,
    0xdb6295993c439041ULL, 0xfe5163abdebbc561ULL, 0xb7246e3a424dd2e0ULL,
    0x06492eea09d1921cULL, 0xfe1deb1cb129a73eULL, 0xe88235f52ebb4484ULL,
    0xe99c7026b45f7e41ULL, 0x3991d639835339f4ULL, 0x9c845f8bbdf9283bULL,
    0x1ff897ffde05980fULL, 0xef2f118b5a0a6d1fULL, 0x6d367ecf27cb09b7ULL,
    0x4f463f669e5fea2dULL, 0x7527bac7ebe5f17bULL, 0x3d0739f78a5292eaULL,
    0x6bfb5fb11f8d5d08ULL, 0x56033046fc7b6babULL, 0xf0cfbc209af4361dULL,
};

}  // namespace own_maths
