// Key presses, typed text, Pause and the mouse buttons.
#include "window/input.h"

#include "window/keys.h"

namespace {

int button_bit(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return 1;
  if (button == SDL_BUTTON_RIGHT) return 2;
  return 0;
}

void push(WindowLink& link, const DosKey& key) {
  for (int i = 0; i < key.count; ++i) link.keys.push_back(key.codes[i]);
  if (key.count) link.raise();
}

}  // namespace

InputAction Input::handle(const SDL_Event& event, WindowLink& link) {
  switch (event.type) {
    case SDL_KEYDOWN: return key_down(event.key, link);
    case SDL_KEYUP: text_allowed_ = true; break;  // text without a key press of its own is welcome
    case SDL_TEXTINPUT: text(event.text.text, link); break;
    case SDL_MOUSEBUTTONDOWN:
      link.buttons_down.fetch_or(button_bit(event.button.button));
      link.buttons_pressed.fetch_or(button_bit(event.button.button));
      break;
    case SDL_MOUSEBUTTONUP: link.buttons_down.fetch_and(~button_bit(event.button.button)); break;
    default: break;
  }
  return InputAction::None;
}

// Pause holds the program until the next key, which is swallowed with its text; Ctrl+F11 and
// Ctrl+F12 set the pace and never reach the program. X11 gives Alt+letter typed text as well,
// so a key's code comes from its scancode and modifiers and its text counts only without Ctrl
// and Alt.
InputAction Input::key_down(const SDL_KeyboardEvent& key, WindowLink& link) {
  SDL_Scancode scancode = key.keysym.scancode;
  Uint16 modifiers = key.keysym.mod;
  text_allowed_ = false;
  std::lock_guard lock(link.mutex);
  if (link.paused) {
    if (!modifier_key(scancode) && scancode != SDL_SCANCODE_PAUSE) {
      link.paused = false;
      link.raise();
    }
    return InputAction::None;
  }
  if (scancode == SDL_SCANCODE_PAUSE) {
    link.paused = true;
    link.raise();
    return InputAction::None;
  }
  if ((scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12) && (modifiers & KMOD_CTRL)) {
    link.speed_steps += scancode == SDL_SCANCODE_F12 ? 1 : -1;  // the emulator's, not the program's
    link.raise();
    return InputAction::None;
  }
  if ((scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) && (modifiers & KMOD_ALT))
    return key.repeat ? InputAction::None : InputAction::ToggleFullscreen;
  DosKey code = dos_key(scancode, key.keysym.sym, modifiers);
  text_allowed_ = text_wanted(code, modifiers);
  push(link, code);
  return InputAction::None;
}

void Input::text(const char* utf8, WindowLink& link) {
  if (!text_allowed_) return;
  std::lock_guard lock(link.mutex);
  if (link.paused) return;
  std::size_t before = link.keys.size();
  text_codes(utf8, link.keys);
  if (link.keys.size() != before) link.raise();
}
