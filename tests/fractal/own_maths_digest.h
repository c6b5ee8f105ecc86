#pragma once
// A digest of the sines and logarithms of many arguments through a core's four lanes: one
// figure for every build whose core is the project's own, the Linux, Windows and web builds'.
// The arguments come from the engine's own numbers, one statement each, as the distributions
// and the order of a call's arguments differ from one compiler and library to the next.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "fractal/maths_core.h"

constexpr std::uint64_t own_maths_digest_figure = 12421081118995216619ULL;  // the Linux build's

inline std::uint64_t own_maths_digest(const MathsCore& core) {
  auto bits = [](double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  std::mt19937_64 random(1994);
  auto near = [&random] { return -16.0 + 32.0 * (double(random() >> 11) * 0x1p-53); };
  std::uint64_t digest = 0;
  for (int i = 0; i < 100000; ++i) {
    Lanes in;
    in.v[0] = near();
    in.v[1] = near() * 1e5;
    const double mantissa = near();
    in.v[2] = std::ldexp(mantissa, -1074 + int(random() % 2098));  // exact, across all exponents
    in.v[3] = near() * 1e-3;
    Lanes out;
    core.sin4(in, out);
    for (double v : out.v) digest = digest * 1099511628211ULL ^ bits(v);
    for (double& v : in.v) v = std::fabs(v);
    core.log4(in, out);
    for (double v : out.v) digest = digest * 1099511628211ULL ^ bits(v);
  }
  return digest;
}
