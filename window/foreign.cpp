// A foreign window through SDL and Xlib.
#include "window/foreign.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// The window is looked up over a short-lived connection, its id kept in watched, and process-wide
// X handlers turn later errors about it into the gone flag. The watch then brings the window's own
// events to SDL's connection; both queries read the same flag, which is never cleared.
std::atomic<unsigned long> watched{0};
std::atomic<bool> gone{false};
int (*earlier_handler)(Display*, XErrorEvent*) = nullptr;
bool check_failed = false;

int on_check_error(Display*, XErrorEvent*) {
  check_failed = true;
  return 0;
}

// A daemon may destroy its window before, or just after, it ends the program.
int on_error(Display* display, XErrorEvent* error) {
  // Errors about another resource go to the earlier handler, unless the window has already gone.
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) && error->resourceid == watched.load()) {
    gone.store(true);
    return 0;
  }
  if (gone.load()) return 0;  // what SDL does to the window after its end
  return earlier_handler ? earlier_handler(display, error) : 0;
}

// The display went away, and with it the window: nothing is left to draw on.
int on_io_error(Display*) { std::_Exit(0); }

std::string hex(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

}  // namespace

bool foreign_window_find(unsigned long& id, std::string& error) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    const char* name = std::getenv("DISPLAY");
    error = "cannot open the X display '" + std::string(name ? name : "") + "' to draw into";
    return false;
  }
  bool found = true;
  if (id == 0) {
    id = DefaultRootWindow(display);
  } else {
    // Xlib's default handler would end the process on a bad id, so one that only records stands in
    // for the lookup.
    auto* before = XSetErrorHandler(on_check_error);
    check_failed = false;
    XWindowAttributes attributes;
    found = XGetWindowAttributes(display, id, &attributes) != 0;
    // Brings in outstanding errors while the checking handler is still in place.
    XSync(display, False);
    found = found && !check_failed;
    XSetErrorHandler(before);
    if (!found) error = "there is no X window " + hex(id) + " on the display '" + DisplayString(display) + "'";
  }
  XCloseDisplay(display);
  if (!found) return false;
  // Stored before on_error is installed, which compares against it; for id 0 it is already the
  // root's.
  watched.store(id);
  earlier_handler = XSetErrorHandler(on_error);
  XSetIOErrorHandler(on_io_error);
  return true;
}

bool foreign_window_watch(SDL_Window* window, unsigned long id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // SDL leaves these events off by default; without them no DestroyNotify would reach
  // foreign_window_gone.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  XSelectInput(info.info.x11.display, id, StructureNotifyMask | ExposureMask);
  XFlush(info.info.x11.display);
  return true;
}

bool foreign_window_gone(const SDL_Event& event) {
  if (event.type == SDL_SYSWMEVENT && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == watched.load()) gone.store(true);
  }
  return gone.load();
}

bool foreign_window_gone() { return gone.load(); }
