#pragma once
// What every window of the Windows back end does alike: its sizes on the desktop, the window
// procedure that finds its object, and the waiting messages sent on. Only for the Windows back end.
#include <windows.h>

#include "host/monitor.h"

Size client_size(HWND window);

// The work area less the frame that a window of this style puts around its client area.
Size room_on_desktop(DWORD style);

// Every message waiting for this thread, translated and dispatched.
void dispatch_waiting_messages();

// The window procedure of class T: the T given to CreateWindowEx, once its window_ is set, takes
// the messages through T::message; before, Windows' default does.
template <class T>
LRESULT CALLBACK object_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* object = reinterpret_cast<T*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!object || !object->window_) return DefWindowProcA(window, message, wparam, lparam);
  return object->message(message, wparam, lparam);
}
