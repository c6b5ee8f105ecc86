#pragma once
// Time and chance: the delay, the clock and the program's own random generator.
#include <cstdint>

void delay_ms(unsigned milliseconds);  // wait, keeping the screen alive
std::int64_t clock_seconds();          // calendar time in whole seconds since 1970
void rand_seed(std::uint16_t seed);    // start the random sequence
int rand_next();                       // next random number, 0 to 32767
double host_seconds();                 // for --stats only: precise host time, and headless, the virtual time
