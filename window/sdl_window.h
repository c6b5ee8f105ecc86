#pragma once
// SDL's window for a front end of its own, which draws its own true-colour frames into it, takes
// its input and keeps its own loop: no emulated PC, no sound. No SDL type shows here.
#include <memory>
#include <string>

#include "host/host_window.h"

// A window of `size` that keeps it (0 x 0: the desktop's usable room), opened on the thread that
// will serve it; nullptr and why when none opens.
std::unique_ptr<HostWindow> open_sdl_window(Size size, bool fullscreen, std::string& error);
