// The atlas in the page: the session behind a few C functions that the page's script calls
// from its events and its animation frames; the picture goes back as RGBA for a canvas.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "explore/explore_command.h"
#include "explore/pace.h"

namespace {

std::unique_ptr<Explorer> session;
Pace pace;
std::vector<std::uint8_t> rgba;
std::string text;  // what the last call gave the page
int threads_used = 1;

const char* give(std::string s) {
  text = std::move(s);
  return text.c_str();
}

}  // namespace

extern "C" {

// Starts a session of w x h with the view's options (space-separated, as on the command line);
// returns "" or the message that refuses them.
EMSCRIPTEN_KEEPALIVE const char* explore_start(int w, int h, const char* options) {
  std::vector<std::string> args;
  std::istringstream words(options ? options : "");
  for (std::string word; words >> word;) args.push_back(word);
  args.push_back("--headless");
  args.push_back("--size=" + std::to_string(w) + "x" + std::to_string(h));
  args.push_back("--history=");  // the page keeps no files
  ExploreOptions o;
  std::string error;
  if (!parse_explore_options(args, o, error)) return give(error);
  session.reset();
#ifdef VELMORIX_EXPLORE_THREADS
  const int threads = std::max(1, std::min(16, static_cast<int>(std::thread::hardware_concurrency())));
#else
  const int threads = 1;  // a page not cross-origin isolated has no shared memory
#endif
  threads_used = threads;
  session = std::make_unique<Explorer>(o.start, o.width, o.height, threads);
  pace = Pace{};
  if (threads == 1) {
    pace.frame_seconds = 1.0 / 24;  // fewer, fuller frames, still above the 20 aimed at
    pace.map_share = 0.9;           // and the map first, the attractor growing slower meanwhile
  }
  rgba.assign(static_cast<std::size_t>(o.width) * o.height * 4, 255);
  return give("");
}

EMSCRIPTEN_KEEPALIVE void explore_pointer(int x, int y) { session->pointer(x, y); }
EMSCRIPTEN_KEEPALIVE void explore_press(int x, int y) { session->press(x, y); }
EMSCRIPTEN_KEEPALIVE void explore_release(int x, int y) { session->release(x, y); }
EMSCRIPTEN_KEEPALIVE void explore_cancel_press() { session->cancel_press(); }
EMSCRIPTEN_KEEPALIVE void explore_right_click(int x, int y) { session->right_click(x, y); }
EMSCRIPTEN_KEEPALIVE void explore_wheel(int x, int y, double steps) { session->wheel(x, y, steps); }
EMSCRIPTEN_KEEPALIVE void explore_pinch(int x, int y, double factor) { session->pinch(x, y, factor); }

// A named key (1 Esc, 2 Enter, 3 Backspace, 4 Home, 5 Up, 6 Down, 7 Left, 8 Right, 9 F1), or
// with 0 the character `ch`.
EMSCRIPTEN_KEEPALIVE void explore_key(int named, int ch) {
  static const Key keys[] = {Key::Char, Key::Esc, Key::Enter, Key::Backspace, Key::Home,
                             Key::Up,   Key::Down, Key::Left, Key::Right, Key::F1};
  if (named < 0 || named > 9 || (named == 0 && (ch <= 0 || ch > 127))) return;
  session->key({keys[named], static_cast<char>(ch)});
}

// One frame paced by the clock, `since` ms after the last began (0: after a pause); the RGBA
// picture to show.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* explore_frame(double since) {
  measured(pace, session->frame(next_budget(pace, session->attractor_points() == 0, session->exact_share() == 1, session->attractor_full())),
           since / 1000);
  const Canvas& c = session->canvas();
  for (std::size_t i = 0, n = static_cast<std::size_t>(c.width) * c.height; i < n; ++i)
    for (int k = 0; k < 3; ++k) rgba[4 * i + k] = c.rgb[3 * i + k];
  return rgba.data();
}

EMSCRIPTEN_KEEPALIVE int explore_threads() { return threads_used; }
EMSCRIPTEN_KEEPALIVE int explore_at_rest() { return session->at_rest(); }
EMSCRIPTEN_KEEPALIVE int explore_ended() { return session->quit(); }
EMSCRIPTEN_KEEPALIVE double explore_exact() { return session->exact_share(); }
EMSCRIPTEN_KEEPALIVE const char* explore_describe() { return give(session->describe()); }
EMSCRIPTEN_KEEPALIVE const char* explore_output() { return give(session->take_output()); }
}

int main() { return 0; }
