// Without X11 there is no drawing into another client's window.
#include "window/foreign.h"

bool foreign_window_find(unsigned long&, std::string& error) {
  error = "drawing into another window needs X11, and this build has none";
  return false;
}
bool foreign_window_watch(SDL_Window*, unsigned long) { return false; }
bool foreign_window_gone(const SDL_Event&) { return false; }
bool foreign_window_gone() { return false; }
