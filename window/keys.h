#pragma once
// SDL keys and typed text to the codes a PC's keyboard BIOS gives, through the shared key
// tables (SDL's scancodes are USB HID usages). Only for the window back end.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keyboard.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/key_rules.h"
#include "host/key_tables.h"

// A key press in the host kit's terms.
HostKey host_key(const SDL_KeyboardEvent& key);

// The key's own code with these modifiers; none for keys whose character comes as typed text.
DosKey dos_key(SDL_Scancode scancode, SDL_Keycode symbol, std::uint16_t modifiers);
// Typed text is the character of a key pressed without Ctrl or Alt and without a code of its own.
bool text_wanted(const DosKey& key, std::uint16_t modifiers);
bool modifier_key(SDL_Scancode scancode);  // Shift, Ctrl, Alt, the locks and the like
