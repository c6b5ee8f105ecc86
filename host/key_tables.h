#pragma once
// Keys to the codes a PC's keyboard BIOS gives, for every back end that has a real keyboard.
// Keys are USB HID usage numbers (page 7), which SDL's scancodes are and which a browser's
// KeyboardEvent.code names map to. For the back ends only.
#include <cstdint>
#include <string_view>
#include <vector>

// The codes of one key press: none, one character, or 0 and a scan code.
struct DosKey {
  int count = 0;
  int codes[2] = {};
};

namespace hid {
constexpr int a = 4, z = 29, f11 = 68, f12 = 69, pause = 72, enter = 40, keypad_enter = 88;
constexpr int escape = 41, backspace = 42, f1 = 58, home = 74, right = 79, left = 80, down = 81, up = 82;
}

enum KeyModifier : unsigned { key_shift = 1, key_ctrl = 2, key_alt = 4, key_num_lock = 8 };

// The key's own code with these modifiers; none for keys whose character comes as typed text.
// `layout_letter` is the lower-case letter the layout puts on a letter key, or 0 if none.
DosKey pc_key(int usage, char32_t layout_letter, unsigned modifiers);
// Typed text is the character of a key pressed without Ctrl or Alt and without a code of its own.
bool typed_text_wanted(const DosKey& key, unsigned modifiers);
// The code page 437 bytes of typed UTF-8 text; characters the code page lacks are dropped.
void text_codes(std::string_view utf8, std::vector<int>& codes);
bool modifier_usage(int usage);  // Shift, Ctrl, Alt, the locks and the like
// The usage of a KeyboardEvent.code name such as "KeyA" or "ArrowUp"; 0 for one we do not know.
int usage_of_code(std::string_view code);
