#pragma once
// Closing a window as a window manager does, for the window tests.
#include <string>

// Sends WM_DELETE_WINDOW to the X window with this decimal id; false if it could not be sent.
bool ask_to_close(const std::string& window_id);
