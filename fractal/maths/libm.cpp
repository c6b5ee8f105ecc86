// The core of a build without SLEEF (VELMORIX_SLEEF=OFF, SLEEF missing, Emscripten; MinGW-w64
// has its own, own_x86_64.cpp): the C library's sin and log, one call a lane, and its own
// chooser; on Windows the sine would reduce its argument itself (reduced_sine.h). Its pictures
// are correct, but their bits depend on the C library, and differ from SLEEF's.
#include "fractal/maths/kernels.h"
#include "fractal/maths/reduced_sine.h"

namespace {

double sin_one(double v) { return libm_sin(v); }
Quad sin_quad(Quad v) { return each_lane(v, sin_one); }
double log_one(double v) { return std::log(v); }
Quad log_quad(Quad v) { return each_lane(v, log_one); }
double sqrt_one(double v) { return std::sqrt(v); }
Quad sqrt_quad(Quad v) { return each_lane(v, sqrt_one); }

MathsCore libm_core() { return kernel_core<2>(MathsIsa::Libm, "libm", MathsFamily::CLibrary); }
bool always() { return true; }

constexpr MathsCandidate candidates[] = {{MathsIsa::Libm, always, libm_core}};

}  // namespace

MathsCandidates maths_candidates() { return {candidates, 1}; }
