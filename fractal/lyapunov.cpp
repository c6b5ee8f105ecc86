/*
 * Forwards each estimate to the function table in maths, which holds the kernels of one
 * instruction set. The first three functions work from their arguments; the last two take the
 * formula, c, d and start point from the shared picture record, so that record must not change
 * during the call.
 */
#include "fractal/lyapunov.h"

#include "fractal/image_parameters.h"

// The kernel divides by total - skip, so equal counts would give 0 / 0, not a number.
double lyapunov_estimate(std::int16_t formula, double a, double b, double c, double d, double x0, double y0,
                         std::uint16_t skip, std::uint16_t total) {
  return maths.lyapunov1(formula, a, b, c, d, x0, y0, skip, total);
}

void lyapunov_estimates(std::int16_t formula, const Lanes& a, const Lanes& b, double c, double d, double x0, double y0,
                        std::uint16_t skip, std::uint16_t total, Lanes& out) {
  maths.lyapunov4(formula, a, b, c, d, x0, y0, skip, total, out);
}

void lyapunov_estimate_all(std::int16_t formula, const double* a, const double* b, int count, double c, double d,
                           double x0, double y0, std::uint16_t skip, std::uint16_t total, double* out) {
  maths.lyapunov_many(formula, a, b, count, c, d, x0, y0, skip, total, out);
}

double lyapunov_exponent(std::uint16_t skip, std::uint16_t total) {
  const ImageParameters& p = image;
  return lyapunov_estimate(p.formula, p.a, p.b, p.c, p.d, p.x0, p.y0, skip, total);
}

// The record's own a and b are ignored here; the lanes replace them.
void lyapunov_exponents(const Lanes& a, const Lanes& b, std::uint16_t skip, std::uint16_t total, Lanes& out) {
  const ImageParameters& p = image;
  lyapunov_estimates(p.formula, a, b, p.c, p.d, p.x0, p.y0, skip, total, out);
}
