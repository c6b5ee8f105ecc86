#pragma once
// SDL keys and typed text to the codes a PC's keyboard BIOS gives. Not for use above platform/.
#include <SDL2/SDL_keyboard.h>

#include <cstdint>
#include <string_view>
#include <vector>

// The codes of one key press: none, one character, or 0 and a scan code.
struct DosKey {
  int count = 0;
  int codes[2] = {};
};

// The key's own code with these modifiers; none for keys whose character comes as typed text.
DosKey dos_key(SDL_Scancode scancode, SDL_Keycode symbol, std::uint16_t modifiers);
// Typed text is the character of a key pressed without Ctrl or Alt and without a code of its own.
bool text_wanted(const DosKey& key, std::uint16_t modifiers);
// The code page 437 bytes of typed UTF-8 text; characters the code page lacks are dropped.
void text_codes(std::string_view utf8, std::vector<int>& codes);
bool modifier_key(SDL_Scancode scancode);  // Shift, Ctrl, Alt, the locks and the like
