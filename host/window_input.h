#pragma once
// Where a host window's input goes: the emulated PC through its link (the window loop's), or a
// front end of its own. Called on the window's thread. For the back ends and front ends that
// run in a host window.
#include <string_view>

#include "host/key_rules.h"

class WindowInput {
 public:
  virtual ~WindowInput() = default;
  // A key press; true when the window should switch full screen. `text_follows` says whether
  // the typed text that follows is the key's character.
  virtual bool key(const HostKey& key, bool& text_follows) = 0;
  virtual void text(std::string_view utf8) = 0;
  virtual void button(int bit, bool down) = 0;  // bit 1 left, 2 right; after pointer() to its place
  virtual void came() = 0;                      // any input: what is shown may change soon
  virtual void close() = 0;                     // the window was asked to close; once is enough
  // Where the pointer is, what the wheel turned and how far two fingers spread, in the drawing's
  // pixels: only a front end of its own wants them, so they are ignored unless taken.
  virtual void pointer(int /*x*/, int /*y*/) {}
  virtual void wheel(double /*steps*/) {}    // negative: towards the user
  virtual void pinch(double /*factor*/) {}   // above 1: the fingers spread
};
