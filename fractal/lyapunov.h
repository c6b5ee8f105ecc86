#pragma once
// The Lyapunov exponent of a formula and its constants, along the orbit of (x0, y0).
#include <cstdint>

#include "fractal/maths_core.h"

// Mean of ln(dist / e) over steps skip + 1 to total; total must exceed skip. A function of
// its arguments alone, so that any thread may call it.
double lyapunov_estimate(std::int16_t formula, double a, double b, double c, double d, double x0, double y0,
                         std::uint16_t skip, std::uint16_t total);

// The same for four (a, b) pairs at once, each lane with the bits of its own call above.
void lyapunov_estimates(std::int16_t formula, const Lanes& a, const Lanes& b, double c, double d, double x0, double y0,
                        std::uint16_t skip, std::uint16_t total, Lanes& out);

// The same for `count` (a[i], b[i]) pairs into out[i], several groups of four lanes at once.
void lyapunov_estimate_all(std::int16_t formula, const double* a, const double* b, int count, double c, double d,
                           double x0, double y0, std::uint16_t skip, std::uint16_t total, double* out);

// The same for the picture record's formula, constants and start point.
double lyapunov_exponent(std::uint16_t skip, std::uint16_t total);

// Four (a, b) pairs with the rest of the record.
void lyapunov_exponents(const Lanes& a, const Lanes& b, std::uint16_t skip, std::uint16_t total, Lanes& out);
