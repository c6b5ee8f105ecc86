#pragma once
// `velmorix explore`: the atlas in a window, or headless on a script of events.
#include <memory>
#include <string>
#include <vector>

#include "explore/explorer.h"

class HostWindow;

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

// Opens a back end's window of width x height that keeps its size (0 x 0: the screen's room);
// nullptr and why when none opens.
using OpenWindow = std::unique_ptr<HostWindow> (*)(int width, int height, std::string& error);

// With no way to open a window, only --headless runs.
int explore_main(const std::vector<std::string>& args, OpenWindow open_window);
int run_explore_headless(const ExploreOptions& o);
int run_explore_window(const ExploreOptions& o, OpenWindow open_window);
