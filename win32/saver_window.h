#pragma once
// The screen saver's windows, for the back end under --root and --window-id: the show over the
// whole screen (/s), which the user ends, or a child of the settings' preview window (/p).
#include <windows.h>

#include <string>
#include <vector>

#include "host/screen_geometry.h"

struct SaverWindow {
  HWND parent = nullptr;  // the preview's window; none for the show
  POINT pointer{};        // where the pointer stood when the show began
  // The show's: the desktop it covers and each monitor's rectangle in it, in Windows' coordinates.
  DesktopRect desktop;
  std::vector<DesktopRect> monitors;
};

// Where the pictures go in the window: on each monitor for the show, else over the whole window.
std::vector<Placement> saver_placements(const SaverWindow& saver, Size display, Size client);

// Makes the window, of a class registered by the back end, over the whole screen when
// `foreign` is 0, else in the window it names; `param` goes to WM_CREATE.
HWND saver_window_create(const char* type, unsigned long foreign, SaverWindow& saver, void* param,
                         std::string& error);
// Whether the message to the show's window ends the show: a key, a click, or the pointer more
// than a few pixels from where it began (a window that appears under it is sent a move too).
bool saver_window_ends(const SaverWindow& saver, UINT message);
// The preview keeps to its parent's size; false once the parent has gone.
bool saver_window_fit(HWND window, const SaverWindow& saver);
