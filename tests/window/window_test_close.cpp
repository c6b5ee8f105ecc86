// Xlib is loaded at run time, so that the tests need no link to it, and kept in this file of
// its own, because its macros clash with the program's names.
#include "tests/window/window_test_close.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdlib>

namespace {

// An X error (a window that has gone: BadWindow) fails the request instead of ending the test
// process, which Xlib's own handler does, leaving the program behind.
bool x_error = false;
int note_error(Display*, XErrorEvent*) {
  x_error = true;
  return 0;
}

}  // namespace

bool ask_to_close(const std::string& window_id) {
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return false;
  auto open_display = reinterpret_cast<Display* (*)(const char*)>(::dlsym(x11, "XOpenDisplay"));
  auto intern = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(::dlsym(x11, "XInternAtom"));
  auto send = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(::dlsym(x11, "XSendEvent"));
  auto sync = reinterpret_cast<int (*)(Display*, Bool)>(::dlsym(x11, "XSync"));
  auto close_display = reinterpret_cast<int (*)(Display*)>(::dlsym(x11, "XCloseDisplay"));
  using ErrorHandler = int (*)(Display*, XErrorEvent*);
  auto set_error_handler = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(::dlsym(x11, "XSetErrorHandler"));
  Display* display =
      open_display && intern && send && sync && close_display && set_error_handler ? open_display(nullptr) : nullptr;
  bool sent = false;
  if (display) {
    x_error = false;
    ErrorHandler before = set_error_handler(note_error);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::strtoul(window_id.c_str(), nullptr, 10);
    event.xclient.message_type = intern(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(intern(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    sent = send(display, event.xclient.window, False, NoEventMask, &event) != 0;
    sync(display, False);
    sent = sent && !x_error;
    close_display(display);
    set_error_handler(before);
  }
  ::dlclose(x11);
  return sent;
}
