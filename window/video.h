#pragma once
// The window's thread: the SDL window, its events, its pictures and the speaker.
// Only for the window back end.
#include "window/audio.h"
#include <memory>
#include <string>

#include "host/window_link.h"
#include "host/window_loop.h"

// Opens the window and serves it until link.stop; reports link.started or link.failure first.
void run_window(WindowLink& link, Speaker& speaker);

// SDL's window for a front end of its own, which draws its own true-colour frames into it, takes
// its input and keeps its own loop: no emulated PC, no sound. On the thread that will serve it;
// nullptr and why when none opens.
std::unique_ptr<HostWindow> open_sdl_window(bool fullscreen, std::string& error);
