// From the host's command line to the program's exit code.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fractal/lyapunov_map.h"
#include "platform/platform.h"
#include "platform/program.h"
#include "platform/version.h"
#include "shell/options.h"
#include "shell/program.h"

namespace {

// Edits (a letter in, out, changed, or two swapped) from one word to the other.
std::size_t edits(const std::string& from, const std::string& to) {
  std::vector<std::vector<std::size_t>> d(from.size() + 1, std::vector<std::size_t>(to.size() + 1));
  for (std::size_t i = 0; i <= from.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= to.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= from.size(); ++i)
    for (std::size_t j = 1; j <= to.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (from[i - 1] != to[j - 1])});
      if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[from.size()][to.size()];
}

// A word where a command could stand (the first after the options are taken out) that is no
// command, unless the first two words select automatic mode: those the program needs.
bool check_command_word(const std::vector<std::string>& arguments, std::string& error) {
  if (arguments.size() < 2) return true;
  const std::string& word = arguments[1];
  if (word.empty() || word[0] == '-' || selects_automatic(word.c_str())) return true;
  if (arguments.size() > 2 && selects_automatic(arguments[2].c_str())) return true;
  if (word == "render") {
    error = "velmorix: render comes first, before any option: velmorix render [options] -o FILE.png";
    return false;
  }
  error = "velmorix: '" + word + "' is no command";
  if (word.size() >= 3 && edits(word, "render") <= 2) error += ": did you mean 'velmorix render'?";
  else error += " (velmorix a: automatic mode; velmorix render: posters)";
  return false;
}

int run(const Options& options) {
  std::vector<const char*> argv;
  // These pointers borrow from options.arguments, which the caller keeps alive and unchanged
  // throughout the run.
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
  if (!parse_options(argc, argv, options, error) || !check_command_word(options.arguments, error)) {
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
