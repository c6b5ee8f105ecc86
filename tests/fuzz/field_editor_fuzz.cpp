// edit_number with any keys: it ends, with a finite number, the default, or 0 after Esc.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dialogues/field_editor.h"
#include "fractal/run_flags.h"
#include "platform/program.h"
#include "tests/fuzz/fuzz_support.h"

// Bytes 0 to 2: column, row and length of the field; 3 to 10: the default; then one key per byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 11) return 0;
  const int column = 1 + data[0] % 80;
  const int row = 1 + data[1] % 25;
  const int length = 2 + data[2] % 17;
  double default_value;
  std::memcpy(&default_value, data + 3, sizeof default_value);
  if (!std::isfinite(default_value)) default_value = 0.5;
  PlatformConfig config;
  config.vram_kb = 64;  // a text screen needs no more, and a smaller machine powers on faster
  for (std::size_t i = 11; i < size; ++i) config.keys.push_back({data[i], false, 0});
  config.keys.push_back({0, false, 1, true});
  power_on_headless(config);
  try {
    double value = edit_number(column, row, length, default_value);
    if (restart_requested ? value != 0.0 : !std::isfinite(value)) fuzz_fault("not a finite number, nor 0 after Esc");
  } catch (const ProgramExit& exit) {
    if (exit.code != 3) fuzz_fault("an end other than the end of the keys");
  }
  platform_stop();
  return 0;
}
