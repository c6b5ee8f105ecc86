// SLEEF's portable scalar functions (purec), in every build with SLEEF: the unfused family, the
// same bits as the x86-64 cores without FMA, on any processor. Four lanes are four calls.
#include <sleef.h>

#include "fractal/maths/kernels.h"

namespace {

double sin_one(double v) { return Sleef_cinz_sind1_u35purec(v); }
Quad sin_quad(Quad v) { return each_lane(v, sin_one); }
double log_one(double v) { return Sleef_cinz_logd1_u10purec(v); }
Quad log_quad(Quad v) { return each_lane(v, log_one); }
double sqrt_one(double v) { return std::sqrt(v); }
Quad sqrt_quad(Quad v) { return each_lane(v, sqrt_one); }

}  // namespace

MathsCore maths_purec_core() { return kernel_core<2>(MathsIsa::Purec, "purec", MathsFamily::Unfused); }
