#pragma once
// The screen on the page's canvas, drawn by the window's own screen code.
#include <cstdint>
#include <vector>

#include "host/monitor.h"

class Canvas {
 public:
  void paint(bool always);  // a fresh frame when the screen or the blink changed

 private:
  ScreenState shown_;     // what the canvas shows
  ScreenState captured_;  // the screen now
  bool painted_ = false;
  Blink blink_;
  double start_ms_ = -1;
  std::vector<std::uint32_t> argb_;
  std::vector<std::uint8_t> rgba_;
};
