// Any text as a key script: refused with a message, or keys that write back to the same keys.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The keys in tokens that need no context: raw codes, clicks, idle counts of at most 9 digits.
std::string written(const std::vector<ScriptKey>& keys) {
  std::string script;
  for (const ScriptKey& key : keys) {
    for (long idle = key.idle; idle > 0; idle -= 999999999)
      script += "<idle " + std::to_string(idle > 999999999 ? 999999999 : idle) + ">";
    if (key.end) break;
    if (key.click) {
      script += "<click>";
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "<0x%02X>", key.code);
      script += code;
    }
  }
  return script;
}

bool same(const std::vector<ScriptKey>& a, const std::vector<ScriptKey>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].code != b[i].code || a[i].click != b[i].click || a[i].idle != b[i].idle || a[i].end != b[i].end)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string script(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptKey> keys;
  std::string error;
  if (!parse_key_script(script, keys, error)) {
    if (error.rfind("key script: ", 0) != 0) fuzz_fault("a refusal without its message");
    return 0;
  }
  if (keys.empty() || !keys.back().end || keys.back().idle < 1) fuzz_fault("no end after the keys");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const ScriptKey& key = keys[i];
    if (key.code < 0 || key.code > 255 || key.idle < 0) fuzz_fault("a key out of range");
    if (key.end != (i + 1 == keys.size())) fuzz_fault("an end before the last key");
  }
  std::vector<ScriptKey> again;
  if (!parse_key_script(written(keys), again, error)) fuzz_fault("the written keys are refused");
  if (!same(keys, again)) fuzz_fault("the written keys read back differently");
  return 0;
}
