#pragma once
// A sine that reduces its argument by pi/2 itself and leaves to the C library only the sine or
// cosine of the remainder in [-pi/4, pi/4], where even a C library whose own reduction is poor
// (MinGW-w64's, up to a hundred ulp near multiples of pi) is accurate. The remainder goes to
// sinl or cosl as a long double, so that with the x87's 64 bits (MinGW's, glibc's on x86) its
// rounding costs nothing and the result is within half an ulp but for the last rounding; where
// long double is double, within about 1.5 ulp.
#include <cmath>

namespace reduced_sine {

// pi/2 in four parts; the first three have 33 significant bits, so k * part is exact for
// |k| < 2^20.
constexpr double pio2_1 = 0x1.921fb544p+0;
constexpr double pio2_2 = 0x1.0b4611a6p-34;
constexpr double pio2_3 = 0x1.3198a2ep-69;
constexpr double pio2_4 = 0x1.b839a252049c1p-104;
constexpr double two_over_pi = 0x1.45f306dc9c883p-1;
constexpr double limit = 0x1p20;  // beyond it, the C library's own reduction
constexpr double round_shift = 0x1.8p52;

// The rounding error of a + b, given s = fl(a + b).
inline double sum_error(double a, double b, double s) {
  double bb = s - a;
  return (a - (s - bb)) + (b - bb);
}

}  // namespace reduced_sine

inline double reduced_sin(double x) {
  using namespace reduced_sine;
  double m = std::fabs(x);
  if (!(m > 0x1.921fb54442d18p-1 && m < limit)) return std::sin(x);  // small, huge or not a number
  double k = (x * two_over_pi + round_shift) - round_shift;
  double r = x - k * pio2_1;  // exact: x is near k * pio2_1
  double t2 = k * pio2_2;
  double s2 = r - t2;
  double e2 = sum_error(r, -t2, s2);
  double t3 = k * pio2_3;
  double s3 = s2 - t3;
  double e3 = sum_error(s2, -t3, s3);
  long double y = static_cast<long double>(s3) + static_cast<long double>((e2 + e3) - k * pio2_4);
  switch (static_cast<long long>(k) & 3) {
    case 0: return static_cast<double>(std::sin(y));
    case 1: return static_cast<double>(std::cos(y));
    case 2: return static_cast<double>(-std::sin(y));
    default: return static_cast<double>(-std::cos(y));
  }
}

// The sine of the maths core without SLEEF: the C library's, or the reduced one where the C
// library's reduction is poor.
inline double libm_sin(double x) {
#ifdef _WIN32
  return reduced_sin(x);
#else
  return std::sin(x);
#endif
}
