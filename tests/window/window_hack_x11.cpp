// The test's own window, through Xlib.
#include "tests/window/window_hack_x11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

Display* as_display(void* display) { return static_cast<Display*>(display); }

// A window that has gone, or is not yet shown, gives an error that must not end the test.
int ignore_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

// Returns only once the window is mapped. If the display does not open, window_ stays 0 and made()
// is false; the other methods hand display_ to Xlib unchecked, so made() must hold first.
ForeignWindow::ForeignWindow(const std::string& display, int width, int height) {
  Display* d = XOpenDisplay(display.c_str());
  display_ = d;
  if (!d) return;
  // Set for the whole process; Xlib's default handler prints the error and exits.
  XSetErrorHandler(ignore_error);
  int screen = DefaultScreen(d);
  window_ = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, width, height, 0, BlackPixel(d, screen),
                                WhitePixel(d, screen));
  // Must come before the mapping: without this mask no MapNotify arrives and the loop below waits
  // for ever.
  XSelectInput(d, window_, StructureNotifyMask);
  XMapWindow(d, window_);
  XEvent event;
  do XNextEvent(d, &event);
  while (event.type != MapNotify);
}

ForeignWindow::~ForeignWindow() {
  // Closing the connection also destroys the window if it is still there.
  if (display_) XCloseDisplay(as_display(display_));
}

void ForeignWindow::resize(int width, int height) {
  XResizeWindow(as_display(display_), window_, width, height);
  // Xlib buffers requests; this sends them and waits until the server has handled them.
  XSync(as_display(display_), False);
}

void ForeignWindow::destroy() {
  XDestroyWindow(as_display(display_), window_);
  XSync(as_display(display_), False);
}

int ForeignWindow::mapped_top_levels() {
  Display* d = as_display(display_);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  int mapped = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return -1;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    // A child destroyed since the query makes this call return 0 and is not counted.
    if (XGetWindowAttributes(d, children[i], &attributes) && attributes.map_state == IsViewable) ++mapped;
  }
  if (children) XFree(children);
  return mapped;
}

Screenshot ForeignWindow::screenshot() {
  Display* d = as_display(display_);
  Screenshot shot;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, window_, &attributes)) return shot;
  XImage* image = XGetImage(d, window_, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.pixels.resize(std::size_t(shot.width) * shot.height * 3);
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      unsigned char* p = &shot.pixels[(std::size_t(y) * shot.width + x) * 3];
      // The pixel is read as 0xRRGGBB: 0xFF8000 gives 255, 128, 0.
      p[0] = (pixel >> 16) & 0xFF;
      p[1] = (pixel >> 8) & 0xFF;
      p[2] = pixel & 0xFF;
    }
  XDestroyImage(image);
  return shot;
}

bool ForeignWindow::cursor_shown_over(const std::string& window) {
  Display* d = as_display(display_);
  // The id is read as decimal. Source window 0 moves the pointer from wherever it is to 100, 100
  // inside the target.
  XWarpPointer(d, 0, std::strtoul(window.c_str(), nullptr, 10), 0, 0, 0, 0, 100, 100);
  XSync(d, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  XFixesCursorImage* cursor = XFixesGetCursorImage(d);
  if (!cursor) return false;
  bool opaque = false;
  // The top eight bits are alpha: 0xFF000000, opaque black, counts as shown, while a cursor with
  // alpha 0 throughout is hidden.
  for (int i = 0; i < cursor->width * cursor->height; ++i) opaque = opaque || (cursor->pixels[i] >> 24) != 0;
  XFree(cursor);
  return opaque;
}
