#pragma once
// The Lyapunov exponent map: a scale bar, then every (a, b) pair of [-3, 3] x [-3, 3] coloured
// by its exponent, then the save and grid prompts.
#include <cstdint>

// Worker threads of the map; 0 means one per hardware thread. Set by --threads.
extern int map_threads;
int map_thread_count();  // the threads a map uses

// Where the scale bar lies on the current screen.
struct ScaleBar {
  int left, top, height;
};
ScaleBar scale_bar();
void draw_scale_bar();  // the bar and its five labels

void render_lyapunov_map();
