#pragma once
// The page's surface for a front end of its own that draws true-colour frames into a canvas:
// the page's script (page/explore.html) calls the functions of page_front_end.cpp from its
// events and its animation frames, and they reach the front end through this. No Emscripten
// type shows here.
#include <cstdint>
#include <string>

// The named keys as the page's script numbers them; 0 is a character.
enum class PageKey { Char, Esc, Enter, Backspace, Home, Up, Down, Left, Right, F1 };

class PageFrontEnd {
 public:
  virtual ~PageFrontEnd() = default;
  // A session of w x h on `threads` threads, with the view's options (space-separated, as on the
  // command line); "" or the message that refuses them.
  virtual std::string start(int w, int h, const std::string& options, int threads) = 0;
  // Input, in canvas pixels.
  virtual void pointer(int x, int y) = 0;
  virtual void press(int x, int y) = 0;
  virtual void release(int x, int y) = 0;
  virtual void cancel_press() = 0;  // a second finger: the first one's press is no click and no drag
  virtual void right_click(int x, int y) = 0;
  virtual void wheel(int x, int y, double steps) = 0;  // negative out
  virtual void pinch(int x, int y, double factor) = 0;
  virtual void key(PageKey key, char ch) = 0;
  // One frame, `since_ms` after the last began (0: after a pause); its RGBA picture, w x h.
  virtual const std::uint8_t* frame(double since_ms) = 0;
  virtual bool at_rest() = 0;  // nothing left to compute: the page may wait for input
  virtual bool ended() = 0;
  virtual double exact_share() = 0;
  virtual std::string describe() = 0;     // what each part of the canvas shows
  virtual std::string take_output() = 0;  // lines for the page to print
};

// Given by the page's entry beside main.cpp: the front end it puts in the page.
PageFrontEnd& page_front_end();
