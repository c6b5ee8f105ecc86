// The page's calls into a front end of its own: a few C functions that the page's script calls,
// and the threads the page can give (shared memory only where it is cross-origin isolated).
#include "browser/page_front_end.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <thread>

namespace {

std::string text;  // what the last call gave the page
int threads_used = 1;

const char* give(std::string s) {
  text = std::move(s);
  return text.c_str();
}

int page_threads() {
#ifdef VELMORIX_EXPLORE_THREADS
  return std::max(1, std::min(16, static_cast<int>(std::thread::hardware_concurrency())));
#else
  return 1;  // a page not cross-origin isolated has no shared memory
#endif
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* explore_start(int w, int h, const char* options) {
  threads_used = page_threads();
  return give(page_front_end().start(w, h, options ? options : "", threads_used));
}

EMSCRIPTEN_KEEPALIVE void explore_pointer(int x, int y) { page_front_end().pointer(x, y); }
EMSCRIPTEN_KEEPALIVE void explore_press(int x, int y) { page_front_end().press(x, y); }
EMSCRIPTEN_KEEPALIVE void explore_release(int x, int y) { page_front_end().release(x, y); }
EMSCRIPTEN_KEEPALIVE void explore_cancel_press() { page_front_end().cancel_press(); }
EMSCRIPTEN_KEEPALIVE void explore_right_click(int x, int y) { page_front_end().right_click(x, y); }
EMSCRIPTEN_KEEPALIVE void explore_wheel(int x, int y, double steps) { page_front_end().wheel(x, y, steps); }
EMSCRIPTEN_KEEPALIVE void explore_pinch(int x, int y, double factor) { page_front_end().pinch(x, y, factor); }

// A named key (1 Esc, 2 Enter, 3 Backspace, 4 Home, 5 Up, 6 Down, 7 Left, 8 Right, 9 F1), or
// with 0 the character `ch`.
EMSCRIPTEN_KEEPALIVE void explore_key(int named, int ch) {
  if (named < 0 || named > static_cast<int>(PageKey::F1) || (named == 0 && (ch <= 0 || ch > 127))) return;
  page_front_end().key(static_cast<PageKey>(named), static_cast<char>(ch));
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* explore_frame(double since) { return page_front_end().frame(since); }
EMSCRIPTEN_KEEPALIVE int explore_threads() { return threads_used; }
EMSCRIPTEN_KEEPALIVE int explore_at_rest() { return page_front_end().at_rest(); }
EMSCRIPTEN_KEEPALIVE int explore_ended() { return page_front_end().ended(); }
EMSCRIPTEN_KEEPALIVE double explore_exact() { return page_front_end().exact_share(); }
EMSCRIPTEN_KEEPALIVE const char* explore_describe() { return give(page_front_end().describe()); }
EMSCRIPTEN_KEEPALIVE const char* explore_output() { return give(page_front_end().take_output()); }
}
