#pragma once
// The window's thread: the Win32 window, its messages, its pictures and the speaker.
// Only for the Windows back end.
#include "win32/speaker.h"
#include "host/window_link.h"

// Opens the window and serves it until link.stop; reports link.started or link.failure first.
void run_window(WindowLink& link, Speaker& speaker);
