/*
 * Holds the three run flags, which start at zero, hence false.
 */
#include "fractal/run_flags.h"

std::int16_t automatic_mode;
std::int16_t restart_requested;
std::int16_t vesa_present;
