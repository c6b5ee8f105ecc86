// The whole program, headless, under any key script: it ends with 0, 2 or 3, never otherwise.
//
// In process, so that the sanitizers and the coverage see the program itself. The work is bounded
// by the script: every key test that answers "no" spends one idle count, a used-up script ends
// the run at the next test, and between two tests the program does a bounded step (one orbit
// point, one map row, one title frame) or waits in a blocking read that takes a key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "shell/program.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Enough for one whole automatic picture and a few keys more.
constexpr long idle_budget = 260000;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  work_in_own_directory("program");
  return 0;
}

// Byte 0: bit 0 automatic mode, bit 1 no VESA BIOS; the rest is the key script.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::string script(reinterpret_cast<const char*>(data + 1), size - 1);
  script.resize(script.find('\0') == std::string::npos ? script.size() : script.find('\0'));  // as argv has it
  std::vector<ScriptKey> keys;
  std::string error;
  if (!parse_key_script(script, keys, error)) return 0;  // the key script fuzzer's business
  long idle = 0;
  for (const ScriptKey& key : keys) idle += key.idle;
  if (idle > idle_budget) return 0;
  std::vector<std::string> arguments{"velmorix", "--headless", "--clock=1700000000", "--keys=" + script};
  if (data[0] & 1) arguments.push_back("a");
  if (data[0] & 2) arguments.push_back("--no-vesa");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  fresh_records();
  int code = velmorix_main(static_cast<int>(argv.size()), argv.data(), {make_headless_backend, make_headless_backend});
  if (code != 0 && code != 2 && code != 3) fuzz_fault("an exit code other than 0, 2 or 3");
  remove_saved_files();
  return 0;
}
