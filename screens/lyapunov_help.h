#pragma once
// Two pages on the Lyapunov exponent and its map: Tab forward, Backspace back, Esc returns.

void lyapunov_help();
