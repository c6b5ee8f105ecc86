#pragma once
// The Lyapunov exponent of a formula and its constants, along the orbit of a start point.
#include <cstdint>

// Mean of ln(dist / e) over steps skip + 1 to total; total must exceed skip. A function of
// its arguments alone, so that any thread may call it.
double lyapunov_estimate(std::int16_t formula, double a, double b, double c, double d, double x0, double y0,
                         std::uint16_t skip, std::uint16_t total);

// The same for the picture record's formula, constants and start point.
double lyapunov_exponent(std::uint16_t skip, std::uint16_t total);
