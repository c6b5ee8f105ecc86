#include "fractal/lyapunov.h"

#include "fractal/image_parameters.h"

double lyapunov_exponent(std::uint16_t skip, std::uint16_t total) {
  const ImageParameters& p = image;
  return maths.lyapunov1(p.formula, p.a, p.b, p.c, p.d, p.x0, p.y0, skip, total);
}

void lyapunov_exponents(const Lanes& a, const Lanes& b, std::uint16_t skip, std::uint16_t total, Lanes& out) {
  const ImageParameters& p = image;
  maths.lyapunov4(p.formula, a, b, p.c, p.d, p.x0, p.y0, skip, total, out);
}
