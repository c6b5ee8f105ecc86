#pragma once
// The program's side of a back end whose window runs on a thread of its own: keys, waits, the
// pace, the mouse and the end. Showing a frame costs the program only a copy of the screen, and
// its key test only one load. For the back ends only.
#include <memory>

#include "platform/backend.h"
#include "host/window_link.h"

// What the host gives: the window's thread, the speaker and a steady clock.
struct WindowHost {
  virtual ~WindowHost() = default;
  // On the window's thread: opens the window and serves it until link.stop; reports
  // link.started or link.failure first.
  virtual void run_window(WindowLink& link) = 0;
  virtual void tone(unsigned hz) = 0;  // any thread; 0 is silence
  virtual double now() = 0;            // seconds from an arbitrary start
};

// Starts the window's thread and waits for the window; fails with ProgramExit(2) and a message
// when none opens.
std::unique_ptr<Backend> make_windowed_backend(std::unique_ptr<WindowHost> host);
