#pragma once
// `velmorix explore`: the atlas in a window, or headless on a script of events.
#include <string>
#include <vector>

#include "explore/explorer.h"

struct ExploreOptions {
  Start start;
  int width = 0, height = 0;  // 0: the screen's (a window) or 1280x720 (headless)
  bool headless = false, stats = false, help = false;
  std::string events, dump;
  int threads = 0;  // 0: one per hardware thread
};

constexpr int explore_bad_input = 2;

// argv after "explore"; false with a one-line message.
bool parse_explore_options(const std::vector<std::string>& args, ExploreOptions& o, std::string& error);
const char* explore_usage();

// Runs a session in a window of the back end's; returns the exit status.
using ExploreWindow = int (*)(const ExploreOptions& o);

int explore_main(const std::vector<std::string>& args, ExploreWindow window);
int run_explore_headless(const ExploreOptions& o);
