#pragma once
// Key and mouse messages of the window, turned into what the program sees. Runs on the
// window's thread. Only for the Windows back end.
#include <windows.h>

#include "host/window_input.h"
#include "win32/keys.h"

enum class InputAction { None, ToggleFullscreen, Unhandled };

class Input {
 public:
  // Unhandled: the message goes on to DefWindowProc.
  InputAction handle(UINT message, WPARAM wparam, LPARAM lparam, WindowInput& to);

 private:
  InputAction key_down(WPARAM wparam, LPARAM lparam, WindowInput& to);
  void text(wchar_t unit, WindowInput& to);
  bool text_allowed_ = true;  // the character that follows a key press is the key's own
  Utf16Joiner utf16_;
};
