#pragma once
// The attractor renderer: every visit to a pixel steps it one shade along the ramp.
#include <cstdint>

// Closing actions that live above the engine; the shell installs them at start-up.
struct AttractorHooks {
  void (*show_parameters)() = nullptr;  // the summary of the picture just drawn
  void (*exit_program)() = nullptr;     // the orderly end; does not return
};
extern AttractorHooks attractor_hooks;

// Passes of automatic mode: the counter climbs by two to 199, then by one to this.
constexpr std::int32_t automatic_limit = 250000;
constexpr std::int32_t plotting_starts = 199;

void render_attractor();
void accumulate_pixel(std::int16_t col, std::int16_t row);
std::uint8_t next_shade(std::int16_t background, std::uint8_t v);  // one visit's step along the ramp
