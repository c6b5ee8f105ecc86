#pragma once
// A plain window of the test's own, white, so that what velmorix paints black shows. Xlib stays
// in its own file: its macros clash with the program's names.
#include <string>

#include "tests/window/window_run.h"

class ForeignWindow {
 public:
  explicit ForeignWindow(const std::string& display, int width = 1024, int height = 768);
  ~ForeignWindow();
  bool made() const { return display_ && window_; }
  std::string id() const { return std::to_string(window_); }
  void resize(int width, int height);
  void destroy();
  // The top-level windows on the display that are mapped: this one alone, unless velmorix made one.
  int mapped_top_levels();
  Screenshot screenshot();
  // Whether the pointer, moved over the given window, shows a cursor there.
  bool cursor_shown_over(const std::string& window);

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
};
