#pragma once
// The atlas in an SDL window at the screen's resolution, in true colour.
#include "explore/explore_command.h"

int run_explore_window(const ExploreOptions& o);
