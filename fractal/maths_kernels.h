#pragma once
// The formula steps and the estimator, written once for one lane (double) and four (Quad).
// Each instruction set's file includes this and then defines, for its own functions:
// sin_one, sin_quad, log_one, log_quad and sqrt_quad. Everything here is local to that file.
#include <cmath>
#include <cstring>

#include "fractal/image_parameters.h"
#include "fractal/maths_core.h"

namespace {

typedef double Quad __attribute__((vector_size(32)));
typedef long long QuadBits __attribute__((vector_size(32)));

double sin_one(double v);
Quad sin_quad(Quad v);
double log_one(double v);
Quad log_quad(Quad v);
Quad sqrt_quad(Quad v);

constexpr double e = 0.000001;             // start distance of the two points
constexpr double zero_substitute = 1e-12;  // for two points that have met

template <class V>
struct Pair {
  V x, y;
};

// sin(y b), sin(x b), sin(x a), sin(y a), and for Alpha sin(y c).
template <class V>
struct Sines {
  V yb, xb, xa, ya, yc;
};

inline double splat(double v, double) { return v; }
inline Quad splat(double v, Quad) { return Quad{v, v, v, v}; }
inline double magnitude(double v) { return std::fabs(v); }
inline Quad magnitude(Quad v) { return (Quad)((QuadBits)v & 0x7FFFFFFFFFFFFFFFLL); }
inline double root(double v) { return std::sqrt(v); }
inline Quad root(Quad v) { return sqrt_quad(v); }
inline double logarithm(double v) { return log_one(v); }
inline Quad logarithm(Quad v) { return log_quad(v); }
inline double nonzero(double v) { return v == 0 ? zero_substitute : v; }
inline Quad nonzero(Quad v) { return v == 0 ? splat(zero_substitute, v) : v; }
inline Quad load(const Lanes& l) {
  Quad q;
  std::memcpy(&q, l.v, sizeof q);
  return q;
}
inline void store(Quad q, Lanes& l) { std::memcpy(l.v, &q, sizeof q); }

// Both new coordinates from the old pair's sines; the same operations in every lane.
template <class V>
inline Pair<V> combine(std::int16_t formula, V c, V d, const Sines<V>& s) {
  switch (formula) {
    case Standard: return {s.yb + c * s.xb, s.xa + d * s.ya};
    case Alpha: return {s.yb + s.xb * s.xb + s.xb * s.xb * s.xb, s.xa + s.ya * s.ya + s.yc * s.yc * s.yc};
    case Beta: return {s.yb + s.xb * s.xb, s.xa + s.ya * s.ya};
    default: return {magnitude(s.yb) + s.xb * s.xb, magnitude(s.xa) + s.ya * s.ya};  // Gamma
  }
}

// One orbit: the four sines of the step in one vector call, Alpha's fifth beside it.
inline Pair<double> orbit_step(std::int16_t formula, double a, double b, double c, double d, double x, double y) {
  Quad s = sin_quad(Quad{y * b, x * b, x * a, y * a});
  double yc = formula == Alpha ? sin_one(y * c) : 0.0;
  return combine<double>(formula, c, d, {s[0], s[1], s[2], s[3], yc});
}

// Four orbits: one vector call for each kind of sine.
inline Pair<Quad> orbit_step(std::int16_t formula, Quad a, Quad b, Quad c, Quad d, Quad x, Quad y) {
  Sines<Quad> s{sin_quad(y * b), sin_quad(x * b), sin_quad(x * a), sin_quad(y * a), Quad{}};
  if (formula == Alpha) s.yc = sin_quad(y * c);
  return combine<Quad>(formula, c, d, s);
}

Point step(std::int16_t formula, double a, double b, double c, double d, double x, double y) {
  Pair<double> p = orbit_step(formula, a, b, c, d, x, y);
  return {p.x, p.y};
}

Point step_scalar(std::int16_t formula, double a, double b, double c, double d, double x, double y) {
  Sines<double> s{sin_one(y * b), sin_one(x * b), sin_one(x * a), sin_one(y * a), 0.0};
  if (formula == Alpha) s.yc = sin_one(y * c);
  Pair<double> p = combine<double>(formula, c, d, s);
  return {p.x, p.y};
}

void step4(std::int16_t formula, const Lanes& a, const Lanes& b, double c, double d, Lanes& x, Lanes& y) {
  const Quad q{};
  Pair<Quad> p = orbit_step(formula, load(a), load(b), splat(c, q), splat(d, q), load(x), load(y));
  store(p.x, x);
  store(p.y, y);
}

void log4(const Lanes& in, Lanes& out) { store(log_quad(load(in)), out); }

// Mean of ln(dist / e) over steps skip + 1 to total: the second point starts e to the right
// of the main one after skip steps and is put back to distance e after every step.
template <class V>
V estimate(std::int16_t formula, V a, V b, V c, V d, double x0, double y0, std::uint16_t skip, std::uint16_t total) {
  const V zero{};
  V x = splat(x0, zero), y = splat(y0, zero), xe = zero, ye = zero, sum = zero;
  const V distance = splat(e, zero);
  for (std::uint16_t i = 1; i <= total && i != 0; ++i) {
    if (i == skip + 1) {
      xe = x + distance;
      ye = y;
    }
    Pair<V> next = orbit_step(formula, a, b, c, d, x, y);
    x = next.x;
    y = next.y;
    if (i <= skip) continue;
    Pair<V> second = orbit_step(formula, a, b, c, d, xe, ye);
    V dx = second.x - next.x, dy = second.y - next.y;
    V r = distance / nonzero(root(dx * dx + dy * dy));
    // Back to distance e from the main point, in the direction of the drift.
    xe = next.x + dx * r;
    ye = next.y + dy * r;
    sum -= logarithm(r);
  }
  return sum / splat(total - skip, zero);
}

double lyapunov1(std::int16_t formula, double a, double b, double c, double d, double x0, double y0,
                 std::uint16_t skip, std::uint16_t total) {
  return estimate<double>(formula, a, b, c, d, x0, y0, skip, total);
}

void lyapunov4(std::int16_t formula, const Lanes& a, const Lanes& b, double c, double d, double x0, double y0,
               std::uint16_t skip, std::uint16_t total, Lanes& out) {
  const Quad q{};
  store(estimate<Quad>(formula, load(a), load(b), splat(c, q), splat(d, q), x0, y0, skip, total), out);
}

MathsCore kernel_core(MathsIsa isa, const char* name) {
  return {isa, name, step, step_scalar, step4, log_one, log4, lyapunov1, lyapunov4};
}

}  // namespace
