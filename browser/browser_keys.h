#pragma once
// The page's key presses through the shared key tables: codes for the program, the hold of
// Pause, and Ctrl+F11 and Ctrl+F12 for the pace.
#include <deque>

#include "browser/browser_js.h"

class BrowserKeys {
 public:
  void press(const BrowserKey& key, std::deque<int>& codes, int& speed_steps);
  bool paused() const { return paused_; }

 private:
  bool paused_ = false;
};
