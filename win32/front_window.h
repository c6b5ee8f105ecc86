#pragma once
// Windows' window for a front end of its own, which draws its own true-colour frames into it,
// takes its pointer, buttons, wheel and keys, and keeps its own loop: no emulated PC, no sound.
// No Windows type shows here.
#include <memory>
#include <string>

#include "host/host_window.h"

// A window whose drawing keeps `size` (0 x 0: the desktop's work area), opened on the thread
// that will serve it; nullptr and why when none opens.
std::unique_ptr<HostWindow> open_win32_window(Size size, std::string& error);
