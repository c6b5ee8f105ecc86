#pragma once
// The -- options: taken out of the argument list before the program looks at it.
#include <string>
#include <vector>

#include "platform/platform.h"

struct Options {
  PlatformConfig platform;
  std::vector<std::string> arguments;  // argv[0] and what is not an option, in order
  bool help = false;
  bool version = false;
  int threads = 0;  // worker threads of a map; 0: one per hardware thread
};

// Fills `options`; on error returns false with a one-line message that names the option.
bool parse_options(int argc, char** argv, Options& options, std::string& error);
const char* usage_text();
