#pragma once
// Keyboard and mouse events of the window, turned into what the program sees. Runs on the
// window's thread. Only for the window back end.
#include <SDL.h>

#include "host/window_input.h"

enum class InputAction { None, ToggleFullscreen };

class Input {
 public:
  InputAction handle(const SDL_Event& event, WindowInput& to);

 private:
  // Whether the text that follows a key press is the key's character; X11 delivers a key's
  // text right after its press, before its release.
  bool text_allowed_ = true;
};
