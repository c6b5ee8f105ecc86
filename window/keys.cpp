// SDL's keys and modifiers in the terms of the shared key tables.
#include "window/keys.h"

// Scancodes go to the shared tables unconverted, so the build must stop if these sample values
// ever differ from the HID usages.
static_assert(SDL_SCANCODE_A == hid::a && SDL_SCANCODE_Z == hid::z && SDL_SCANCODE_F12 == hid::f12 &&
              SDL_SCANCODE_PAUSE == hid::pause && SDL_SCANCODE_KP_ENTER == hid::keypad_enter &&
              SDL_SCANCODE_ESCAPE == hid::escape && SDL_SCANCODE_F1 == hid::f1 && SDL_SCANCODE_UP == hid::up);

namespace {

// Each KMOD mask spans the left and right key, so either one sets the flag.
unsigned key_modifiers(std::uint16_t modifiers) {
  return (modifiers & KMOD_SHIFT ? key_shift : 0u) | (modifiers & KMOD_CTRL ? key_ctrl : 0u) |
         (modifiers & KMOD_ALT ? key_alt : 0u) | (modifiers & KMOD_NUM ? key_num_lock : 0u);
}

// SDL's letter keycodes are lower case even with Shift held and follow the layout, not the key's
// position; digits, accented letters and named keys give 0.
char32_t layout_letter(SDL_Keycode symbol) {
  return symbol >= SDLK_a && symbol <= SDLK_z ? static_cast<char32_t>(symbol) : 0;
}

}  // namespace

HostKey host_key(const SDL_KeyboardEvent& key) {
  return {key.keysym.scancode, layout_letter(key.keysym.sym), key_modifiers(key.keysym.mod), key.repeat != 0};
}

// Converts symbol and modifiers just as host_key does, so both describe a key alike.
DosKey dos_key(SDL_Scancode scancode, SDL_Keycode symbol, std::uint16_t modifiers) {
  return pc_key(scancode, layout_letter(symbol), key_modifiers(modifiers));
}

bool text_wanted(const DosKey& key, std::uint16_t modifiers) { return typed_text_wanted(key, key_modifiers(modifiers)); }

bool modifier_key(SDL_Scancode scancode) { return modifier_usage(scancode); }
