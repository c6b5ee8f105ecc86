// Any command line, one argument per line: a one-line message, or a configuration within its ranges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/options.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments{"velmorix"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    char c = static_cast<char>(data[i]);
    // A newline closes an argument even when it is empty: "a\n\nb" gives "a", "" and "b". Zero
    // bytes are dropped, since a C string would end there.
    if (c == '\n') {
      arguments.push_back(current);
      current.clear();
    } else if (c != '\0') {
      current += c;
    }
  }
  // What follows the last newline is an argument too, so empty input still gives one empty
  // argument.
  arguments.push_back(current);
  // A key script from a file could be any file at all; the fuzzer gets none.
  for (const std::string& argument : arguments)
    if (argument.rfind("--keys-file", 0) == 0) return 0;
  std::vector<char*> argv;
  // The pointers lead into the strings of `arguments`, which must not change or grow while argv is
  // in use.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  Options options;
  std::string error;
  if (!parse_options(static_cast<int>(argv.size()), argv.data(), options, error)) {
    if (error.rfind("velmorix: ", 0) != 0 || error.find('\n') != std::string::npos)
      fuzz_fault("a refusal that is not one line naming the program");
    return 0;
  }
  const PlatformConfig& config = options.platform;
  // Any one of these settings makes the run scripted; a clock start below 0 means none was given.
  bool scripted = !config.keys.empty() || config.clock_start >= 0 || !config.dump_dir.empty() ||
                  !config.sound_log.empty();
  if (scripted && !config.headless) fuzz_fault("headless options accepted without --headless");
  if (config.window_kb != 4 && config.window_kb != 16 && config.window_kb != 64) fuzz_fault("a window size out of range");
  if (config.vram_kb < 16 || config.vram_kb > 65536) fuzz_fault("video memory out of range");
  if (options.arguments.empty() || options.arguments[0] != "velmorix") fuzz_fault("argv[0] lost");
  // The scan starts at 1 because entry 0 is the program name; an argument with a single dash
  // passes.
  for (std::size_t i = 1; i < options.arguments.size(); ++i)
    if (options.arguments[i].rfind("--", 0) == 0) fuzz_fault("an option left among the arguments");
  return 0;
}
