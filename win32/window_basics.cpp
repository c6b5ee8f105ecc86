/*
 * Measures client areas and the desktop's work area, and empties the calling thread's message
 * queue without blocking.
 */
#include "win32/window_basics.h"

Size client_size(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

Size room_on_desktop(DWORD style) {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT frame{0, 0, 0, 0};
  // Grown from an empty client area, the rectangle measures the frame alone.
  AdjustWindowRect(&frame, style, FALSE);
  return {work.right - work.left - (frame.right - frame.left), work.bottom - work.top - (frame.bottom - frame.top)};
}

void dispatch_waiting_messages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}
