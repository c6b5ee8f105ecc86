#pragma once
// The window's thread: the SDL window, its events, its pictures and the speaker.
// Only for the window back end.
#include "host/window_link.h"
#include "window/audio.h"

// Opens the window and serves it until link.stop; reports link.started or link.failure first.
void run_window(WindowLink& link, Speaker& speaker);
