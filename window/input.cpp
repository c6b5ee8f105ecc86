// Key presses, typed text and the mouse buttons, through the host kit's key rules.
#include "window/input.h"

#include "window/keys.h"

namespace {

int button_bit(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return 1;
  if (button == SDL_BUTTON_RIGHT) return 2;
  return 0;
}

}  // namespace

InputAction Input::handle(const SDL_Event& event, WindowInput& to) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      // X11 gives Alt+letter typed text as well, so a key's code comes from its scancode and
      // modifiers and its text counts only without Ctrl and Alt.
      bool fullscreen = to.key(host_key(event.key), text_allowed_);
      return fullscreen ? InputAction::ToggleFullscreen : InputAction::None;
    }
    case SDL_KEYUP: text_allowed_ = true; break;  // text without a key press of its own is welcome
    case SDL_TEXTINPUT:
      if (text_allowed_) to.text(event.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN: to.button(button_bit(event.button.button), true); break;
    case SDL_MOUSEBUTTONUP: to.button(button_bit(event.button.button), false); break;
    default: break;
  }
  return InputAction::None;
}
