// The console's control events.
#include "win32/termination.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<bool> requested{false};

BOOL WINAPI on_control(DWORD) {
  requested.store(true, std::memory_order_relaxed);
  return TRUE;  // the window's thread ends the program in good order
}

}  // namespace

void catch_termination() { SetConsoleCtrlHandler(on_control, TRUE); }

bool termination_requested() { return requested.load(std::memory_order_relaxed); }
