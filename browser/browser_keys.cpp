#include "browser/browser_keys.h"

#include <string_view>
#include <vector>

#include "host/key_tables.h"

// As in the window: Pause holds the program until the next key, which is swallowed; the
// pace keys never reach the program; a key's text counts only without Ctrl and Alt.
void BrowserKeys::press(const BrowserKey& key, std::deque<int>& codes, int& speed_steps) {
  int usage = usage_of_code(key.code);
  if (paused_) {
    if (!modifier_usage(usage) && usage != hid::pause) paused_ = false;
    return;
  }
  if (usage == hid::pause) {
    paused_ = true;
    return;
  }
  if ((usage == hid::f11 || usage == hid::f12) && (key.modifiers & key_ctrl)) {
    speed_steps += usage == hid::f12 ? 1 : -1;
    return;
  }
  std::string_view text = key.text;
  char32_t letter = text.size() == 1 && text[0] >= 'a' && text[0] <= 'z' ? static_cast<char32_t>(text[0]) : 0;
  if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z') letter = static_cast<char32_t>(text[0] - 'A' + 'a');
  DosKey dos = pc_key(usage, letter, key.modifiers);
  for (int i = 0; i < dos.count; ++i) codes.push_back(dos.codes[i]);
  if (!typed_text_wanted(dos, key.modifiers) || text.empty()) return;
  std::vector<int> typed;
  text_codes(text, typed);
  codes.insert(codes.end(), typed.begin(), typed.end());
}
