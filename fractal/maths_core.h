#pragma once
// The one maths core of every orbit: the formula step and the estimator's logarithm, through
// SLEEF's deterministic functions. One orbit puts the sines of a step in one vector call; a
// batch steps four independent points (four pixels of a map) with the same bits per lane.
#include <cstdint>

struct Point {
  double x, y;
};

// The instruction sets the core is built for, best first. Avx2Fma uses the fused family
// (finz); Avx and Sse2 the unfused one (cinz), which agree with each other bit for bit.
enum class MathsIsa : std::int16_t { Avx2Fma, Avx, Sse2 };

// Four lanes, each its own point or pixel.
struct alignas(32) Lanes {
  double v[4];
};

struct MathsCore {
  MathsIsa isa;
  const char* name;
  // One step of one orbit, the sines of the step in one vector call.
  Point (*step)(std::int16_t formula, double a, double b, double c, double d, double x, double y);
  // The same step with one scalar sine call after another (the reference for the vector call).
  Point (*step_scalar)(std::int16_t formula, double a, double b, double c, double d, double x, double y);
  // One step of four points at once, in place.
  void (*step4)(std::int16_t formula, const Lanes& a, const Lanes& b, double c, double d, Lanes& x, Lanes& y);
  void (*sin4)(const Lanes& in, Lanes& out);  // the sine of the steps above
  double (*log1)(double);
  void (*log4)(const Lanes& in, Lanes& out);
  // The estimator of one orbit, and of four orbits with their own a and b.
  double (*lyapunov1)(std::int16_t formula, double a, double b, double c, double d, double x0, double y0,
                      std::uint16_t skip, std::uint16_t total);
  void (*lyapunov4)(std::int16_t formula, const Lanes& a, const Lanes& b, double c, double d, double x0,
                    double y0, std::uint16_t skip, std::uint16_t total, Lanes& out);
  // `count` estimates with their own a[i] and b[i], several groups of four lanes in flight.
  void (*lyapunov_many)(std::int16_t formula, const double* a, const double* b, int count, double c, double d,
                        double x0, double y0, std::uint16_t skip, std::uint16_t total, double* out);
};

// The core in use; chosen from the processor when the program starts.
extern MathsCore maths;

MathsIsa best_maths_isa();
bool maths_isa_available(MathsIsa isa);
const MathsCore& maths_core(MathsIsa isa);  // only for an instruction set the processor has
void use_maths_isa(MathsIsa isa);           // for the tests and benches; the start-up choice is best
