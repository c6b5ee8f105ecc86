#pragma once
// The one maths core of every orbit: the formula step and the estimator's logarithm, through
// SLEEF's deterministic functions (or, in a build without SLEEF, the C library's). One orbit
// puts the sines of a step in one vector call; a batch steps four independent points (four
// pixels of a map) with the same bits per lane.
#include <cstdint>

struct Point {
  double x, y;
};

// The instruction sets a core can be built for. CMake builds those of the target architecture
// (fractal/maths/): Avx512, Avx2Fma, Avx and Sse2 on x86-64, AdvSimd on aarch64, and Purec
// (SLEEF's portable scalar functions) in every build with SLEEF, best first in that order; a
// build without SLEEF has Libm alone, but on x86-64 Windows OwnAvx512, OwnAvx2 and OwnSse2, the
// project's own sine and logarithm, which x86-64 builds with SLEEF have too, after the rest, to
// test and measure; the web build (Emscripten) has OwnSimd128 alone, the same functions in
// WebAssembly's SIMD128. The start-up choice takes the best the processor has.
enum class MathsIsa : std::int16_t {
  Avx512, Avx2Fma, Avx, Sse2, AdvSimd, Purec, Libm, OwnAvx512, OwnAvx2, OwnSse2, OwnSimd128
};
constexpr MathsIsa all_maths_isas[] = {MathsIsa::Avx512,    MathsIsa::Avx2Fma, MathsIsa::Avx,    MathsIsa::Sse2,
                                       MathsIsa::AdvSimd,   MathsIsa::Purec,   MathsIsa::Libm,   MathsIsa::OwnAvx512,
                                       MathsIsa::OwnAvx2,   MathsIsa::OwnSse2, MathsIsa::OwnSimd128};

// Which bits a core gives. The cores of one family agree bit for bit on every machine: Fused
// is SLEEF's finz family (Avx512, Avx2Fma, AdvSimd), Unfused its cinz family (Avx, Sse2, Purec),
// Own the project's own functions (OwnAvx512, OwnAvx2, OwnSse2, OwnSimd128), whatever the
// compiler and the system.
// CLibrary is the C library's sin and log, whose bits differ from one C library to the next.
enum class MathsFamily : std::int16_t { Fused, Unfused, CLibrary, Own };

// Four lanes, each its own point or pixel.
struct alignas(32) Lanes {
  double v[4];
};

struct MathsCore {
  MathsIsa isa;
  const char* name;
  MathsFamily family;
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
  // `count` estimates with their own a[i] and b[i], several vectors in flight (of eight lanes
  // where the core has them).
  void (*lyapunov_many)(std::int16_t formula, const double* a, const double* b, int count, double c, double d,
                        double x0, double y0, std::uint16_t skip, std::uint16_t total, double* out);
  // `count` sines through the vectors of lyapunov_many, which may be wider than four lanes.
  void (*sin_many)(const double* in, int count, double* out);
  // One step of `count` orbits that share their constants, in place, each with the bits of
  // `step`: several vectors in flight, for a poster's many orbits.
  void (*orbits_step)(std::int16_t formula, double a, double b, double c, double d, double* x, double* y, int count);
};

// The core in use; chosen from the processor when the program starts.
extern MathsCore maths;

MathsIsa best_maths_isa();
bool maths_isa_available(MathsIsa isa);     // built, and the processor has it
const MathsCore& maths_core(MathsIsa isa);  // only for an available instruction set
void use_maths_isa(MathsIsa isa);           // for the tests and benches; the start-up choice is best

// What one architecture's chooser (fractal/maths/<architecture>.cpp) gives: the cores built
// for it, best first, each with whether the processor has its instruction set.
struct MathsCandidate {
  MathsIsa isa;
  bool (*available)();
  MathsCore (*make)();
};
struct MathsCandidates {
  const MathsCandidate* first;
  int count;
};
MathsCandidates maths_candidates();
