#pragma once
// Drawing into a window of another client, as a screen saver does: X11 only, and built only
// where X11 is (foreign_none.cpp otherwise). Only for the window back end.
#include <SDL.h>

#include <string>

// Before SDL is up: is there such a window on the display? Id 0 names the root window and is
// replaced by its id. From here on, X errors about the window end the run quietly instead of
// the process, and so does the loss of the display.
bool foreign_window_find(unsigned long& id, std::string& error);
// SDL selects no events on a foreign window: asks the server for its changes of size, its
// exposures and its end, which SDL's own event loop then reads.
bool foreign_window_watch(SDL_Window* window, unsigned long id);
// The window has gone: its DestroyNotify came as this event, or an X error was about it.
bool foreign_window_gone(const SDL_Event& event);
bool foreign_window_gone();
