// Key presses, typed characters, Pause and the mouse buttons.
#include "win32/input.h"

#include "host/cp437.h"
#include "host/key_tables.h"
#include "host/scan_codes.h"

namespace {

unsigned key_modifiers() {
  auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
  return (down(VK_SHIFT) ? key_shift : 0u) | (down(VK_CONTROL) ? key_ctrl : 0u) | (down(VK_MENU) ? key_alt : 0u) |
         ((GetKeyState(VK_NUMLOCK) & 1) ? key_num_lock : 0u);
}

int key_usage(WPARAM wparam, LPARAM lparam) {
  if (wparam == VK_PAUSE) return hid::pause;
  return usage_of_scan_code(static_cast<int>((lparam >> 16) & 0xFF), (lparam >> 24) & 1);
}

// The lower-case letter the layout puts on the key, which Ctrl+letter follows.
char32_t layout_letter(WPARAM wparam) {
  UINT character = MapVirtualKeyW(static_cast<UINT>(wparam), MAPVK_VK_TO_CHAR) & 0xFFFF;
  if (character >= 'A' && character <= 'Z') return U'a' + (character - 'A');
  if (character >= 'a' && character <= 'z') return character;
  return 0;
}

void push(WindowLink& link, const DosKey& key) {
  for (int i = 0; i < key.count; ++i) link.keys.push_back(key.codes[i]);
  if (key.count) link.raise();
}

void button(WindowLink& link, int bit, bool down) {
  if (down) {
    link.buttons_down.fetch_or(bit);
    link.buttons_pressed.fetch_or(bit);
  } else {
    link.buttons_down.fetch_and(~bit);
  }
}

}  // namespace

InputAction Input::handle(UINT message, WPARAM wparam, LPARAM lparam, WindowLink& link) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return key_down(wparam, lparam, link);
    case WM_KEYUP:
    case WM_SYSKEYUP: text_allowed_ = true; return message == WM_SYSKEYUP ? InputAction::None : InputAction::Unhandled;
    case WM_CHAR: text(static_cast<wchar_t>(wparam), link); return InputAction::None;
    case WM_SYSCHAR: return InputAction::None;  // Alt+key has its code already; no menu, no beep
    case WM_LBUTTONDOWN: button(link, 1, true); return InputAction::None;
    case WM_RBUTTONDOWN: button(link, 2, true); return InputAction::None;
    case WM_LBUTTONUP: button(link, 1, false); return InputAction::None;
    case WM_RBUTTONUP: button(link, 2, false); return InputAction::None;
    default: return InputAction::Unhandled;
  }
}

// Pause holds the program until the next key, which is swallowed with its character; Ctrl+F11
// and Ctrl+F12 set the pace and never reach the program; Alt+F4 closes the window as anywhere.
InputAction Input::key_down(WPARAM wparam, LPARAM lparam, WindowLink& link) {
  int usage = key_usage(wparam, lparam);
  unsigned modifiers = key_modifiers();
  bool repeat = (lparam >> 30) & 1;
  if (wparam == VK_F4 && (modifiers & key_alt)) return InputAction::Unhandled;
  text_allowed_ = false;
  std::lock_guard lock(link.mutex);
  if (link.paused) {
    if (!modifier_usage(usage) && usage != hid::pause) {
      link.paused = false;
      link.raise();
    }
    return InputAction::None;
  }
  if (usage == hid::pause) {
    link.paused = true;
    link.raise();
    return InputAction::None;
  }
  if ((usage == hid::f11 || usage == hid::f12) && (modifiers & key_ctrl)) {
    link.speed_steps += usage == hid::f12 ? 1 : -1;  // the emulator's, not the program's
    link.raise();
    return InputAction::None;
  }
  if ((usage == hid::enter || usage == hid::keypad_enter) && (modifiers & key_alt))
    return repeat ? InputAction::None : InputAction::ToggleFullscreen;
  DosKey code = pc_key(usage, layout_letter(wparam), modifiers);
  text_allowed_ = typed_text_wanted(code, modifiers);
  push(link, code);
  return InputAction::None;
}

// UTF-16 units, a surrogate pair joined first.
void Input::text(wchar_t unit, WindowLink& link) {
  if (unit >= 0xD800 && unit < 0xDC00) {
    high_surrogate_ = unit;
    return;
  }
  char32_t c = unit;
  if (unit >= 0xDC00 && unit < 0xE000) {
    if (!high_surrogate_) return;
    c = 0x10000 + ((static_cast<char32_t>(high_surrogate_) - 0xD800) << 10) + (unit - 0xDC00);
  }
  high_surrogate_ = 0;
  if (!text_allowed_ || c < 0x20) return;  // control characters are keys' own codes
  std::lock_guard lock(link.mutex);
  if (link.paused) return;
  std::size_t before = link.keys.size();
  text_codes(utf8(c), link.keys);
  if (link.keys.size() != before) link.raise();
}
