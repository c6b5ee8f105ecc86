#include "browser/browser_keys.h"

#include <string_view>
#include <vector>

#include "host/key_rules.h"
#include "host/key_tables.h"

// The host's rules first, as in the window, but Alt+Enter goes to the program: the page has no
// full-screen switch of its own. A key's text counts only without Ctrl and Alt.
void BrowserKeys::press(const BrowserKey& key, std::deque<int>& codes, int& speed_steps) {
  int usage = usage_of_code(key.code);
  KeyUse use = host_key_use({usage, 0, key.modifiers, false}, paused_, speed_steps);
  if (use != KeyUse::Program && use != KeyUse::Fullscreen) return;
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
