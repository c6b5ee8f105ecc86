// Xlib is loaded at run time, so that the tests need no link to it, and kept in this file of
// its own, because its macros clash with the program's names.
#include "tests/window/window_test_close.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdlib>

bool ask_to_close(const std::string& window_id) {
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return false;
  auto open_display = reinterpret_cast<Display* (*)(const char*)>(::dlsym(x11, "XOpenDisplay"));
  auto intern = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(::dlsym(x11, "XInternAtom"));
  auto send = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(::dlsym(x11, "XSendEvent"));
  auto sync = reinterpret_cast<int (*)(Display*, Bool)>(::dlsym(x11, "XSync"));
  auto close_display = reinterpret_cast<int (*)(Display*)>(::dlsym(x11, "XCloseDisplay"));
  Display* display = open_display && intern && send && sync && close_display ? open_display(nullptr) : nullptr;
  bool sent = false;
  if (display) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::strtoul(window_id.c_str(), nullptr, 10);
    event.xclient.message_type = intern(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(intern(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    sent = send(display, event.xclient.window, False, NoEventMask, &event) != 0;
    sync(display, False);
    close_display(display);
  }
  ::dlclose(x11);
  return sent;
}
