#pragma once
// The Windows back end: a Win32 window, waveOut and the performance counter. Chosen by main.
#include <memory>

struct Backend;

std::unique_ptr<Backend> make_win32_backend();  // fails with ProgramExit(2) and a message when no window opens
