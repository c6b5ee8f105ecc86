#pragma once
// Random attractors that pass the aesthetic tests, for automatic mode.
#include <cstdint>

int random_int(int n);   // 0 to n - 1, from the platform generator
double random_unit();    // [0, 1) with a grain of 1e-9

void choose_random_parameters();                    // seeded from the clock's seconds
void choose_seeded_parameters(std::uint16_t seed);  // the same search from a seed of its own
