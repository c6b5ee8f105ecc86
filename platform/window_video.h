#pragma once
// The window's thread: the SDL window, its events, its pictures and the speaker.
// Not for use above platform/.
#include "platform/window_audio.h"
#include "platform/window_link.h"

// Opens the window and serves it until link.stop; reports link.started or link.failure first.
void run_window(WindowLink& link, Speaker& speaker);
