#pragma once
// The Lyapunov exponent of the current formula and constants, along the orbit of (x0, y0).
#include <cstdint>

#include "fractal/maths_core.h"

// Mean of ln(dist / e) over steps skip + 1 to total; total must exceed skip.
double lyapunov_exponent(std::uint16_t skip, std::uint16_t total);

// The same for four (a, b) pairs at once, each lane with the bits of its own call above.
void lyapunov_exponents(const Lanes& a, const Lanes& b, std::uint16_t skip, std::uint16_t total, Lanes& out);
