// From the host's command line to the program's exit code.
#include <cstdio>
#include <vector>

#include "fractal/lyapunov_map.h"
#include "platform/platform.h"
#include "platform/program.h"
#include "platform/version.h"
#include "shell/options.h"
#include "shell/program.h"

namespace {

int run(const Options& options) {
  std::vector<const char*> argv;
  for (const std::string& argument : options.arguments) argv.push_back(argument.c_str());
  read_command_line(static_cast<int>(argv.size()), argv.data());
  if (options.platform.hack) select_automatic_mode();  // a screen saver runs the automatic pictures
  start_up();
  main_cycle();
}

}  // namespace

int velmorix_main(int argc, char** argv, const BackendChoice& backends) {
  Options options;
  std::string error;
  if (!parse_options(argc, argv, options, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), usage_text());
    return 2;
  }
  if (options.help) {
    std::fputs(usage_text(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("velmorix " VELMORIX_VERSION);
    return 0;
  }
  map_threads = options.threads;
  if (!check_outputs(options.platform, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  int code = 0;
  try {
    platform_start(options.platform, options.platform.headless ? backends.headless : backends.shown);
    code = run(options);
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  try {
    platform_stop();
  } catch (const ProgramExit& exit) {
    if (code == 0) code = exit.code;  // the exit dump or the sound log was lost
  }
  return code;
}
