// The atlas's window: SDL's events fed to the session, each frame paced by the clock and
// copied into the window's surface; at rest it sleeps until the next event.
#include "window/explore_window.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "explore/pace.h"
#include "fractal/row_pool.h"

namespace {

// Owns SDL as well as the window, so it is made only once SDL_Init has succeeded; each return
// after that ends in SDL_Quit, even when no window was created. The window goes first because
// SDL_Quit shuts down the video system it belongs to.
struct Window {
  SDL_Window* window = nullptr;
  ~Window() {
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// Printable keys are left out because they arrive as SDL_TEXTINPUT and would otherwise reach the
// session twice. On false, press is unchanged.
bool named_key(SDL_Keycode k, KeyPress& press) {
  switch (k) {
    case SDLK_ESCAPE: press.key = Key::Esc; return true;
    case SDLK_BACKSPACE: press.key = Key::Backspace; return true;
    case SDLK_HOME: press.key = Key::Home; return true;
    case SDLK_UP: press.key = Key::Up; return true;
    case SDLK_DOWN: press.key = Key::Down; return true;
    case SDLK_LEFT: press.key = Key::Left; return true;
    case SDLK_RIGHT: press.key = Key::Right; return true;
    case SDLK_F1: press.key = Key::F1; return true;
    default: return false;
  }
}

// One event into the session; false when it asks to end.
bool feed(Explorer& e, const SDL_Event& ev, int& mx, int& my) {
  switch (ev.type) {
    case SDL_QUIT: return false;
    case SDL_MOUSEMOTION: mx = ev.motion.x, my = ev.motion.y; e.pointer(mx, my); break;
    case SDL_MOUSEBUTTONDOWN:
      mx = ev.button.x, my = ev.button.y;
      if (ev.button.button == SDL_BUTTON_LEFT) e.press(mx, my);
      if (ev.button.button == SDL_BUTTON_RIGHT) e.right_click(mx, my);
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button == SDL_BUTTON_LEFT) e.release(ev.button.x, ev.button.y);
      break;
    // Wheel and pinch act at the last pointer position, which is why mx and my outlive the call.
    case SDL_MOUSEWHEEL: e.wheel(mx, my, ev.wheel.y); break;
    case SDL_MULTIGESTURE:
      // dDist is positive as the fingers part: 0.05 gives a factor of 1.2, -0.05 gives 0.8.
      if (ev.mgesture.numFingers == 2) e.pinch(mx, my, 1 + 4 * ev.mgesture.dDist);
      break;
    case SDL_TEXTINPUT:
      // The text is UTF-8 and can hold several characters; bytes from 128 up belong to multi-byte
      // ones and are dropped.
      for (const char* c = ev.text.text; *c; ++c)
        if (static_cast<unsigned char>(*c) < 128) e.key({Key::Char, *c});
      break;
    case SDL_KEYDOWN: {
      KeyPress press;
      if (named_key(ev.key.keysym.sym, press)) e.key(press);
      break;
    }
    default: break;
  }
  return !e.quit();
}

// Copies the part that canvas and surface share, unscaled from the top left. The source pitch
// stays that of the full canvas row, so a narrower surface crops each row instead of skewing the
// picture. The surface belongs to the window and is not freed here.
void show(SDL_Window* window, const Canvas& c) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  const int w = std::min(c.width, surface->w), h = std::min(c.height, surface->h);
  if (SDL_LockSurface(surface) != 0) return;
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB24, c.rgb.data(), c.width * 3, surface->format->format, surface->pixels,
                    surface->pitch);
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window);
}

struct Stats {
  Uint64 since = 0;
  int frames = 0;
  std::int64_t points = 0;
};

void report(Stats& s, const Explorer& e, bool on) {
  const Uint64 now = SDL_GetTicks64();
  // The first call only starts the interval, so points that exist by then are not counted as new.
  if (s.since == 0) s.since = now, s.points = e.attractor_points();
  if (now - s.since < 1000) return;
  const std::int64_t points = e.attractor_points();
  if (on)
    std::fprintf(stderr, "frames=%d exact=%.0f%% points=%lld\n", s.frames, 100 * e.exact_share(),
                 static_cast<long long>(points >= s.points ? points - s.points : points));
  // The interval restarts even with printing off. A total below the previous one means the count
  // began again, so it is printed whole: 500 after 9000 gives 500.
  s = {now, 0, points};
}

}  // namespace

int run_explore_window(const ExploreOptions& o) {
  // Must precede SDL_Init, which would otherwise install handlers turning SIGINT and SIGTERM into
  // SDL_QUIT.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "velmorix explore: no window (%s); --headless runs without one\n", SDL_GetError());
    return 2;
  }
  Window w;
  int width = o.width, height = o.height;
  SDL_Rect usable;
  // Width 0 asks for the desktop's usable area; 1280 x 720 stands if that is unknown or under 64
  // either way.
  if (width == 0) {
    width = 1280, height = 720;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 64 && usable.h >= 64) width = usable.w, height = usable.h;
  }
  w.window = SDL_CreateWindow("VELMORIX explore", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  if (!w.window) {
    std::fprintf(stderr, "velmorix explore: no window (%s)\n", SDL_GetError());
    return 2;
  }
  SDL_StartTextInput();
  Explorer explorer(o.start, width, height, o.threads > 0 ? o.threads : hardware_threads());
  Pace pace;
  Stats stats;
  int mx = width / 4, my = height / 2;
  bool drawn = false;
  Uint64 last_frame = SDL_GetPerformanceCounter();
  for (bool running = true; running;) {
    SDL_Event ev;
    // Without drawn, a session at rest from the start would wait before its first picture.
    const bool resting = explorer.at_rest() && drawn;
    // At rest nothing is computed: wait for input, waking each second for the stats.
    const bool input = resting ? SDL_WaitEventTimeout(&ev, 1000) : SDL_PollEvent(&ev);
    if (input) {
      // Empties the queue before drawing, so a burst of mouse moves costs one frame; stops at the
      // first event that ends the run.
      do running = feed(explorer, ev, mx, my);
      while (running && SDL_PollEvent(&ev));
    }
    if (!running) break;
    if (!resting || input) {
      drawn = true;
      const FrameTimes done = explorer.frame(next_budget(pace, explorer.attractor_points() == 0, explorer.exact_share() == 1, explorer.attractor_full()));
      show(w.window, explorer.canvas());
      const Uint64 now = SDL_GetPerformanceCounter();
      // After a rest the interval would include the sleep, so 0 is passed instead.
      measured(pace, done, resting ? 0 : static_cast<double>(now - last_frame) / SDL_GetPerformanceFrequency());
      last_frame = now;
      ++stats.frames;
    }
    const std::string out = explorer.take_output();
    if (!out.empty()) std::fputs(out.c_str(), stdout), std::fflush(stdout);
    report(stats, explorer, o.stats);
  }
  return 0;
}
