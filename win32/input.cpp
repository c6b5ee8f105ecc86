// Key presses, typed characters, the pointer, its buttons and the wheel, through the host kit's key rules.
#include "win32/input.h"

#include <windowsx.h>

#include "host/cp437.h"
#include "win32/keys.h"

namespace {

unsigned key_modifiers() {
  auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
  return (down(VK_SHIFT) ? key_shift : 0u) | (down(VK_CONTROL) ? key_ctrl : 0u) | (down(VK_MENU) ? key_alt : 0u) |
         ((GetKeyState(VK_NUMLOCK) & 1) ? key_num_lock : 0u);
}

// The lower-case letter the layout puts on the key, which Ctrl+letter follows.
char32_t layout_letter(WPARAM wparam) {
  UINT character = MapVirtualKeyW(static_cast<UINT>(wparam), MAPVK_VK_TO_CHAR) & 0xFFFF;
  if (character >= 'A' && character <= 'Z') return U'a' + (character - 'A');
  if (character >= 'a' && character <= 'z') return character;
  return 0;
}

// The pointer's place in the client area, where a mouse message puts it.
void pointer_at(LPARAM lparam, WindowInput& to) { to.pointer(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); }

InputAction button(LPARAM lparam, int bit, bool down, WindowInput& to) {
  pointer_at(lparam, to);
  to.button(bit, down);
  return InputAction::None;
}

}  // namespace

InputAction Input::handle(UINT message, WPARAM wparam, LPARAM lparam, WindowInput& to) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return key_down(wparam, lparam, to);
    case WM_KEYUP:
    case WM_SYSKEYUP: text_allowed_ = true; return message == WM_SYSKEYUP ? InputAction::None : InputAction::Unhandled;
    case WM_CHAR: text(static_cast<wchar_t>(wparam), to); return InputAction::None;
    case WM_SYSCHAR: return InputAction::None;  // Alt+key has its code already; no menu, no beep
    case WM_MOUSEMOVE: pointer_at(lparam, to); return InputAction::None;
    case WM_LBUTTONDOWN: return button(lparam, 1, true, to);
    case WM_RBUTTONDOWN: return button(lparam, 2, true, to);
    case WM_LBUTTONUP: return button(lparam, 1, false, to);
    case WM_RBUTTONUP: return button(lparam, 2, false, to);
    case WM_MOUSEWHEEL: to.wheel(GET_WHEEL_DELTA_WPARAM(wparam) / static_cast<double>(WHEEL_DELTA)); return InputAction::None;
    default: return InputAction::Unhandled;
  }
}

// Alt+F4 closes the window as anywhere; every other key goes through the host's rules.
InputAction Input::key_down(WPARAM wparam, LPARAM lparam, WindowInput& to) {
  unsigned modifiers = key_modifiers();
  if (wparam == VK_F4 && (modifiers & key_alt)) return InputAction::Unhandled;
  HostKey key = host_key(static_cast<unsigned>(wparam), static_cast<std::int64_t>(lparam), modifiers,
                         layout_letter(wparam));
  return to.key(key, text_allowed_) ? InputAction::ToggleFullscreen : InputAction::None;
}

void Input::text(wchar_t unit, WindowInput& to) {
  char32_t c = utf16_.add(static_cast<char16_t>(unit));
  if (!c || !text_allowed_ || c < 0x20) return;  // control characters are keys' own codes
  to.text(utf8(c));
}
