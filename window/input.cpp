// Key presses and typed text through the host kit's key rules, the mouse and the fingers.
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
    case SDL_MOUSEMOTION: to.pointer(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      to.pointer(event.button.x, event.button.y);
      to.button(button_bit(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL: to.wheel(event.wheel.y); break;
    case SDL_MULTIGESTURE:
      if (event.mgesture.numFingers == 2) to.pinch(1 + 4 * event.mgesture.dDist);  // dDist: of the window's diagonal
      break;
    default: break;
  }
  return InputAction::None;
}
