// QueryPerformanceCounter, whose frequency is fixed at boot.
#include "win32/clock.h"

#include <windows.h>

#include <ctime>

double counter_seconds() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}

std::int64_t calendar_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }
