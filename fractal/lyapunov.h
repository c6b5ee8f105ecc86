#pragma once
// The Lyapunov exponent of the current formula and constants, along the orbit of (x0, y0).
#include <cstdint>

// Mean of ln(dist / e) over steps skip + 1 to total; total must exceed skip.
double lyapunov_exponent(std::uint16_t skip, std::uint16_t total);
