// The headless back end's key script: characters and <named> tokens, in order.
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/platform.h"

namespace {

// Turns a script string into a list of key events and stops at the first part it cannot read.
// Printable characters stand for themselves, white space is skipped, and parse_named looks up each
// <...> token in the table before trying click, a hex code or an idle count. An idle count makes
// no event of its own: it gathers in `idle`, which the two functions share by reference, until the
// next event carries it and clears it. A script that parses gets a closing end entry.
struct NamedKey {
  std::string_view name;
  int code;      // the character, or the scan code of an extended key
  bool extended;
};

// Names must be lower case here, because the token is lowered before it is compared.
constexpr NamedKey named_keys[] = {
    {"esc", 27, false},   {"enter", 13, false},  {"tab", 9, false},     {"backspace", 8, false},
    {"space", 32, false}, {"lt", '<', false},    {"up", scan_up, true}, {"down", scan_down, true},
    {"left", scan_left, true},     {"right", scan_right, true},  {"home", scan_home, true},
    {"end", scan_end, true},       {"pgup", scan_page_up, true}, {"pgdn", scan_page_down, true},
    {"ins", scan_insert, true},    {"del", scan_delete, true},   {"f1", scan_f1, true},
    {"f2", scan_f2, true},   {"f3", scan_f3, true},   {"f4", scan_f4, true},   {"f5", scan_f5, true},
    {"f6", scan_f6, true},   {"f7", scan_f7, true},   {"f8", scan_f8, true},   {"f9", scan_f9, true},
    {"f10", scan_f10, true}, {"f11", scan_f11, true}, {"f12", scan_f12, true},
};

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Nine digits at most keep a decimal value within a 32-bit long. The test of the first character
// refuses the blanks and signs that strtol would accept, so "-5" fails.
bool parse_number(std::string_view text, int base, long& value) {
  if (text.empty() || text.size() > 9) return false;
  std::string digits(text);
  char* end = nullptr;
  value = std::strtol(digits.c_str(), &end, base);
  return *end == '\0' && std::isalnum(static_cast<unsigned char>(digits[0]));
}

// One <...> token; false when it is not one.
bool parse_named(std::string_view inside, std::vector<ScriptKey>& keys, long& idle) {
  std::string name = lower(inside);
  for (const NamedKey& key : named_keys) {
    if (name != key.name) continue;
    if (key.extended) {
      // An extended key is two events, 0 and then the scan code, as kb_read gives them. The idle
      // count goes on the first alone: <idle 3><up> gives 0 with 3, then 72 with 0.
      keys.push_back({0, false, idle});
      keys.push_back({key.code, false, 0});
    } else {
      keys.push_back({key.code, false, idle});
    }
    idle = 0;
    return true;
  }
  long value = 0;
  if (name == "click") {
    keys.push_back({0, true, idle});
  } else if (name.rfind("0x", 0) == 0 && parse_number(std::string_view(name).substr(2), 16, value) &&
             value <= 255) {
    keys.push_back({static_cast<int>(value), false, idle});
  } else if (name.rfind("idle ", 0) == 0 && parse_number(std::string_view(name).substr(5), 10, value)) {
    // Counts add up, so <idle 5><idle 10> leaves 15. The early return skips the reset below.
    idle += value;
    return true;
  } else {
    return false;
  }
  idle = 0;
  return true;
}

}  // namespace

bool parse_key_script(const std::string& script, std::vector<ScriptKey>& keys, std::string& error) {
  keys.clear();
  long idle = 0;
  for (std::size_t i = 0; i < script.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(script[i]);
    if (std::isspace(c)) continue;
    if (c != '<') {
      if (c < 0x21 || c > 0x7E) {
        error = "key script: character code " + std::to_string(c) + " at position " + std::to_string(i + 1) +
                " is not printable ASCII";
        return false;
      }
      keys.push_back({c, false, idle});
      idle = 0;
      continue;
    }
    std::size_t close = script.find('>', i);
    std::string_view token = std::string_view(script).substr(i, close == std::string::npos ? 12 : close - i + 1);
    // The test for a missing '>' must come first, since the length close - i - 1 means nothing
    // without one.
    if (close == std::string::npos || !parse_named(std::string_view(script).substr(i + 1, close - i - 1), keys, idle)) {
      error = "key script: bad token '" + std::string(token) + "' at position " + std::to_string(i + 1) +
              " (write < as <lt>)";
      return false;
    }
    i = close;
  }
  // The program drains the keys behind each one it reads, so the end answers "no" at least once.
  keys.push_back({0, false, idle > 0 ? idle : 1, true});
  return true;
}
