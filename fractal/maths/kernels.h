#pragma once
// The formula steps and the estimator, written once for one lane (double), four (Quad) and,
// where the vectors hold them, eight (Octo).
// Each instruction set's file includes this and then defines, for its own functions: sin_one,
// sin_quad, log_one, log_quad and sqrt_quad; a file whose vectors hold eight doubles defines
// KERNELS_EIGHT_LANES first, and sin_octo, log_octo and sqrt_octo too, for the map's many
// orbits. Everything here is local to that file.
// Plain C++20 and GCC's vector extension, which clang has too (libc++ 13 is enough).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "fractal/image_parameters.h"
#include "fractal/maths_core.h"

namespace {

typedef double Quad __attribute__((vector_size(32)));
typedef long long QuadBits __attribute__((vector_size(32)));

double sin_one(double v);
Quad sin_quad(Quad v);
// Each vector in place as sin_quad; the fifth only when `five`.
inline void sin_quads(Quad& v0, Quad& v1, Quad& v2, Quad& v3, Quad& v4, bool five) {
  v0 = sin_quad(v0);
  v1 = sin_quad(v1);
  v2 = sin_quad(v2);
  v3 = sin_quad(v3);
  if (five) v4 = sin_quad(v4);
}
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
inline Quad sine(Quad v) { return sin_quad(v); }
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

#ifdef KERNELS_EIGHT_LANES
typedef double Octo __attribute__((vector_size(64)));
typedef long long OctoBits __attribute__((vector_size(64)));
Octo sin_octo(Octo v);
Octo log_octo(Octo v);
Octo sqrt_octo(Octo v);
inline Octo splat(double v, Octo) { return Octo{v, v, v, v, v, v, v, v}; }
inline Octo magnitude(Octo v) { return (Octo)((OctoBits)v & 0x7FFFFFFFFFFFFFFFLL); }
inline Octo sine(Octo v) { return sin_octo(v); }
inline Octo root(Octo v) { return sqrt_octo(v); }
inline Octo logarithm(Octo v) { return log_octo(v); }
inline Octo nonzero(Octo v) { return v == 0 ? splat(zero_substitute, v) : v; }
#endif

// Both new coordinates from the old pair's sines; the same operations in every lane.
template <class V>
inline Pair<V> combine(std::int16_t formula, V c, V d, const Sines<V>& s) {
  switch (static_cast<Formula>(formula)) {  // every formula by name: the compiler tells of a new one
    case Standard: return {s.yb + c * s.xb, s.xa + d * s.ya};
    case Alpha: return {s.yb + s.xb * s.xb + s.xb * s.xb * s.xb, s.xa + s.ya * s.ya + s.yc * s.yc * s.yc};
    case Beta: return {s.yb + s.xb * s.xb, s.xa + s.ya * s.ya};
    case Gamma: return {magnitude(s.yb) + s.xb * s.xb, magnitude(s.xa) + s.ya * s.ya};
  }
  return {V{}, V{}};  // no such formula: no orbit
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

void sin4(const Lanes& in, Lanes& out) { store(sin_quad(load(in)), out); }

void log4(const Lanes& in, Lanes& out) { store(log_quad(load(in)), out); }

// One step of orbits that share a formula known when compiled: no switch in the loops.
template <std::int16_t F, class V>
inline Pair<V> formula_orbit_step(V a, V b, V c, V d, V x, V y);

template <std::int16_t F>
inline Pair<double> formula_orbit_step(double a, double b, double c, double d, double x, double y) {
  Quad s = sin_quad(Quad{y * b, x * b, x * a, y * a});
  double yc = F == Alpha ? sin_one(y * c) : 0.0;
  return combine<double>(F, c, d, {s[0], s[1], s[2], s[3], yc});
}

template <std::int16_t F>
inline Pair<Quad> formula_orbit_step(Quad a, Quad b, Quad c, Quad d, Quad x, Quad y) {
  Sines<Quad> s{y * b, x * b, x * a, y * a, F == Alpha ? y * c : Quad{}};
  sin_quads(s.yb, s.xb, s.xa, s.ya, s.yc, F == Alpha);
  return combine<Quad>(F, c, d, s);
}

#ifdef KERNELS_EIGHT_LANES
template <std::int16_t F>
inline Pair<Octo> formula_orbit_step(Octo a, Octo b, Octo c, Octo d, Octo x, Octo y) {
  Sines<Octo> s{sin_octo(y * b), sin_octo(x * b), sin_octo(x * a), sin_octo(y * a), Octo{}};
  if (F == Alpha) s.yc = sin_octo(y * c);
  return combine<Octo>(F, c, d, s);
}
#endif

// Mean of ln(dist / e) over steps skip + 1 to total, for G independent estimates at once (their
// sines overlap in the processor): the second point starts e to the right of the main one after
// skip steps and is put back to distance e after every step.
template <std::int16_t F, int G, class V>
void estimate(const V* a, const V* b, V c, V d, double x0, double y0, std::uint16_t skip, std::uint16_t total,
              V* out) {
  const V zero{};
  const V distance = splat(e, zero);
  V x[G], y[G], xe[G], ye[G], sum[G];
  for (int g = 0; g < G; ++g) {
    x[g] = splat(x0, zero);
    y[g] = splat(y0, zero);
    sum[g] = zero;
  }
  const int alone = skip < total ? skip : total;
  for (int i = 1; i <= alone; ++i)
    for (int g = 0; g < G; ++g) {
      Pair<V> next = formula_orbit_step<F>(a[g], b[g], c, d, x[g], y[g]);
      x[g] = next.x;
      y[g] = next.y;
    }
  for (int g = 0; g < G; ++g) {
    xe[g] = x[g] + distance;
    ye[g] = y[g];
  }
  // The logarithms wait and are summed in step order a batch at a time, so that no call
  // interrupts the orbits' work.
  constexpr int waiting_steps = 64;
  V ratios[waiting_steps][G];
  int waiting = 0;
  auto sum_waiting = [&] {
    for (int k = 0; k < waiting; ++k)
      for (int g = 0; g < G; ++g) sum[g] -= logarithm(ratios[k][g]);
    waiting = 0;
  };
  // Every group's main orbit first: their sines need no square root or division of the step
  // before, whose latency they hide.
  for (int i = skip + 1; i <= total; ++i) {
    Pair<V> next[G], second[G];
    for (int g = 0; g < G; ++g) next[g] = formula_orbit_step<F>(a[g], b[g], c, d, x[g], y[g]);
    for (int g = 0; g < G; ++g) second[g] = formula_orbit_step<F>(a[g], b[g], c, d, xe[g], ye[g]);
    for (int g = 0; g < G; ++g) {
      x[g] = next[g].x;
      y[g] = next[g].y;
      V dx = second[g].x - next[g].x, dy = second[g].y - next[g].y;
      V r = distance / nonzero(root(dx * dx + dy * dy));
      // Back to distance e from the main point, in the direction of the drift.
      xe[g] = next[g].x + dx * r;
      ye[g] = next[g].y + dy * r;
      ratios[waiting][g] = r;
    }
    if (++waiting == waiting_steps) sum_waiting();
  }
  sum_waiting();
  const V steps = splat(total - skip, zero);
  for (int g = 0; g < G; ++g) out[g] = sum[g] / steps;
}

// The estimator's entries for a formula chosen at run time.
template <int G, class V>
void estimate_any(std::int16_t formula, const V* a, const V* b, V c, V d, double x0, double y0, std::uint16_t skip,
                  std::uint16_t total, V* out) {
  switch (static_cast<Formula>(formula)) {
    case Standard: return estimate<Standard, G>(a, b, c, d, x0, y0, skip, total, out);
    case Alpha: return estimate<Alpha, G>(a, b, c, d, x0, y0, skip, total, out);
    case Beta: return estimate<Beta, G>(a, b, c, d, x0, y0, skip, total, out);
    case Gamma: return estimate<Gamma, G>(a, b, c, d, x0, y0, skip, total, out);
  }
  for (int g = 0; g < G; ++g) out[g] = V{};  // no such formula
}

double lyapunov1(std::int16_t formula, double a, double b, double c, double d, double x0, double y0,
                 std::uint16_t skip, std::uint16_t total) {
  double out;
  estimate_any<1>(formula, &a, &b, c, d, x0, y0, skip, total, &out);
  return out;
}

void lyapunov4(std::int16_t formula, const Lanes& a, const Lanes& b, double c, double d, double x0, double y0,
               std::uint16_t skip, std::uint16_t total, Lanes& out) {
  const Quad q{};
  const Quad qa = load(a), qb = load(b);
  Quad result;
  estimate_any<1>(formula, &qa, &qb, splat(c, q), splat(d, q), x0, y0, skip, total, &result);
  store(result, out);
}

// Groups of pixels in flight in one pass over the orbit, each a vector V: each file says how
// many pay off on its instruction set (kernel_core's G).
template <class V>
constexpr int lanes_of = sizeof(V) / sizeof(double);

// Up to `groups` vectors from a[first...], the lanes past `count` repeating the last pixel.
template <class V>
void gather(const double* a, const double* b, int first, int count, int groups, V* va, V* vb) {
  for (int g = 0; g < groups; ++g)
    for (int lane = 0; lane < lanes_of<V>; ++lane) {
      const int i = std::min(first + lanes_of<V> * g + lane, count - 1);
      va[g][lane] = a[i];
      vb[g][lane] = b[i];
    }
}

template <class V>
void scatter(const V* v, int first, int count, int groups, double* out) {
  for (int g = 0; g < groups; ++g)
    for (int lane = 0; lane < lanes_of<V> && first + lanes_of<V> * g + lane < count; ++lane)
      out[first + lanes_of<V> * g + lane] = v[g][lane];
}

// Many estimates, each with the bits of its own single call: whole passes of G vectors first,
// then the rest a vector at a time.
template <int G, class V>
void lyapunov_many(std::int16_t formula, const double* a, const double* b, int count, double c, double d, double x0,
                   double y0, std::uint16_t skip, std::uint16_t total, double* out) {
  constexpr int pixels_per_pass = lanes_of<V> * G;
  const V zero{}, vc = splat(c, zero), vd = splat(d, zero);
  V va[G], vb[G], result[G];
  int first = 0;
  for (; first + pixels_per_pass <= count; first += pixels_per_pass) {
    gather(a, b, first, count, G, va, vb);
    estimate_any<G>(formula, va, vb, vc, vd, x0, y0, skip, total, result);
    scatter(result, first, count, G, out);
  }
  for (; first < count; first += lanes_of<V>) {
    gather(a, b, first, count, 1, va, vb);
    estimate_any<1>(formula, va, vb, vc, vd, x0, y0, skip, total, result);
    scatter(result, first, count, 1, out);
  }
}

// `count` sines, a vector of the many orbits at a time, the lanes past `count` repeating the last.
template <class V>
void sin_many(const double* in, int count, double* out) {
  for (int first = 0; first < count; first += lanes_of<V>) {
    V v;
    for (int lane = 0; lane < lanes_of<V>; ++lane) v[lane] = in[std::min(first + lane, count - 1)];
    v = sine(v);
    for (int lane = 0; lane < lanes_of<V> && first + lane < count; ++lane) out[first + lane] = v[lane];
  }
}

// One step of many orbits with the same constants: whole passes of G vectors, then the rest
// one orbit at a time, which has the same bits.
template <std::int16_t F, int G, class V>
void orbits_step_of(double a, double b, double c, double d, double* x, double* y, int count) {
  constexpr int orbits_per_pass = lanes_of<V> * G;
  const V zero{}, va = splat(a, zero), vb = splat(b, zero), vc = splat(c, zero), vd = splat(d, zero);
  int first = 0;
  for (; first + orbits_per_pass <= count; first += orbits_per_pass) {
    V vx[G], vy[G];
    std::memcpy(vx, x + first, sizeof vx);
    std::memcpy(vy, y + first, sizeof vy);
    for (int g = 0; g < G; ++g) {
      Pair<V> next = formula_orbit_step<F>(va, vb, vc, vd, vx[g], vy[g]);
      vx[g] = next.x;
      vy[g] = next.y;
    }
    std::memcpy(x + first, vx, sizeof vx);
    std::memcpy(y + first, vy, sizeof vy);
  }
  for (; first < count; ++first) {
    Pair<double> next = formula_orbit_step<F>(a, b, c, d, x[first], y[first]);
    x[first] = next.x;
    y[first] = next.y;
  }
}

template <int G, class V>
void orbits_step(std::int16_t formula, double a, double b, double c, double d, double* x, double* y, int count) {
  switch (static_cast<Formula>(formula)) {
    case Standard: return orbits_step_of<Standard, G, V>(a, b, c, d, x, y, count);
    case Alpha: return orbits_step_of<Alpha, G, V>(a, b, c, d, x, y, count);
    case Beta: return orbits_step_of<Beta, G, V>(a, b, c, d, x, y, count);
    case Gamma: return orbits_step_of<Gamma, G, V>(a, b, c, d, x, y, count);
  }
}

// Element by element, for the files whose vectors have no square root of their own.
template <class F>
inline Quad each_lane(Quad v, F f) {
  return Quad{f(v[0]), f(v[1]), f(v[2]), f(v[3])};
}

// G vectors of V in flight in the map's many orbits; four lanes for the rest.
template <int G, class V = Quad>
MathsCore kernel_core(MathsIsa isa, const char* name, MathsFamily family) {
  return {isa, name, family, step, step_scalar, step4, sin4, log_one, log4, lyapunov1, lyapunov4,
          lyapunov_many<G, V>, sin_many<V>, orbits_step<G, V>};
}

}  // namespace
