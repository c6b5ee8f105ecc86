#pragma once
// Posters on which nothing would be drawn: refused before the work where that is known, and
// after it where only the counts can tell; a poster of a handful of lit pixels is warned of.
#include <cstdint>
#include <string>

#include "render/orbit_counts.h"

constexpr int few_lit_pixels = 64;  // fewer than this many lit pixels earn a warning

// False with a message when no orbit can draw a point: each one's points all spent settling,
// or every orbit gone out of the finite numbers (NaN or infinity, which never come back) before
// its first drawn point.
bool orbits_can_draw(const OrbitPlan& plan, std::string& error);

// False with a message when no point of the counts fell inside the window; a warning on stderr
// when fewer than few_lit_pixels poster pixels are lit. `supersample` samples a pixel each way.
bool counts_show_something(const OrbitPlan& plan, int supersample, const std::uint32_t* counts, std::string& error);
