#include "fractal/lyapunov.h"

#include <cmath>

#include "fractal/image_parameters.h"

namespace {
constexpr double e = 0.000001;               // start distance of the two points
constexpr double zero_substitute = 1e-12;   // for two points that have met
}  // namespace

double lyapunov_estimate(std::int16_t formula, double a, double b, double c, double d, double x0, double y0,
                         std::uint16_t skip, std::uint16_t total) {
  double x = x0, y = y0, xe = 0, ye = 0, sum = 0;
  const double ln2 = std::log(2.0);
  for (std::uint16_t i = 1; i <= total && i != 0; ++i) {
    if (i == skip + 1) {
      xe = x + e;
      ye = y;
    }
    Point next = formula_step(formula, a, b, c, d, x, y);
    x = next.x;
    y = next.y;
    if (i <= skip) continue;
    Point second = formula_step(formula, a, b, c, d, xe, ye);
    double dx = second.x - next.x, dy = second.y - next.y;
    double dist = std::sqrt(dx * dx + dy * dy);
    if (dist == 0) dist = zero_substitute;
    double r = e / dist;
    // Back to distance e from the main point, in the direction of the drift.
    xe = next.x + dx * r;
    ye = next.y + dy * r;
    sum -= ln2 * std::log2(r);
  }
  return sum / (total - skip);
}

double lyapunov_exponent(std::uint16_t skip, std::uint16_t total) {
  const ImageParameters& p = image;
  return lyapunov_estimate(p.formula, p.a, p.b, p.c, p.d, p.x0, p.y0, skip, total);
}
