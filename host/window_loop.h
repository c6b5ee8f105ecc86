#pragma once
// The window's thread of a back end that shows the emulated PC in a window of the host's: the
// loop of waits, input, frames and their showing by damaged rectangles, over what a window
// system does (HostWindow). For the back ends only.
#include "host/frame_feed.h"
#include "host/host_window.h"
#include "host/monitor.h"
#include "host/window_link.h"

// The largest whole multiple of the text screen's display size that leaves a tenth of the room.
Size first_window_size(Size room);

// Serves the window until the program stops.
void run_window_loop(WindowLink& link, HostWindow& window);
