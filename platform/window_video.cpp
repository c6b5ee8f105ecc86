// The window: SDL set up and torn down, events, frames fetched from the program and shown.
#include "platform/window_video.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "platform/window_input.h"

namespace {

constexpr Uint64 frame_interval_ms = 16;  // how often a fresh copy of the screen is asked for
constexpr int idle_wait_ms = 4;           // between looks at the program's side

class Video {
 public:
  Video(WindowLink& link, Speaker& speaker) : link_(link), speaker_(speaker) {}
  bool open();
  void run();
  void close();

 private:
  void handle_events();
  void window_event(const SDL_WindowEvent& event);
  void close_requested();
  bool exchange();
  void take_frame();
  void fit_window(Size needed);
  void toggle_fullscreen();
  void apply_mouse_cursor();
  void draw(Blink blink);
  void present();

  WindowLink& link_;
  Speaker& speaker_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Size texture_size_;
  Input input_;
  ScreenState shown_;    // what the window shows
  ScreenState arrived_;  // the program's latest copy
  bool fresh_ = false;   // arrived_ is new
  Size fitted_for_;      // the display size the window was last fitted to
  Blink drawn_blink_;
  bool stale_ = true;    // the texture is behind shown_
  bool dirty_ = true;    // the window is behind the texture
  bool cursor_shown_ = true;
  Uint64 start_ms_ = 0;
  Uint64 next_frame_ms_ = 0;
};

Size room_on_desktop(SDL_Window* window, SDL_Rect& usable) {
  int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) usable = {0, 0, 0, 0};
  int top = 0, left = 0, bottom = 0, right = 0;
  if (window && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  return {usable.w - left - right, usable.h - top - bottom};
}

// The text screen at its aspect ratio, by the largest whole factor that leaves some desktop free.
Size first_window_size() {
  SDL_Rect usable;
  Size room = room_on_desktop(nullptr, usable);
  Size text = display_size({console_columns * cell_width, console_rows * cell_height});
  int factor = std::max(1, std::min(room.width * 9 / 10 / text.width, room.height * 9 / 10 / text.height));
  return {text.width * factor, text.height * factor};
}

// SDL falls back to an invisible off-screen display when there is no real one; the program
// would then run unseen. Unless the user names a driver, only real displays are tried.
void prefer_real_displays() {
  if (SDL_getenv("SDL_VIDEODRIVER")) return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    std::string_view name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "wayland" && !SDL_getenv("WAYLAND_DISPLAY")) continue;  // it would complain on stderr
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
}

bool Video::open() {
  prefer_real_displays();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  Size size = first_window_size();
  // Hidden until the renderer is made: an OpenGL renderer replaces the window with one of its
  // own, and the first would flash up and go, a moment that a slow machine makes visible.
  window_ = SDL_CreateWindow("VELMORIX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) return false;
  SDL_ShowWindow(window_);
  SDL_StartTextInput();
  speaker_.open();  // without sound the program runs silently
  start_ms_ = SDL_GetTicks64();
  return true;
}

void Video::close() {
  speaker_.close();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  // SDL's video stays up until the process ends: closing the display unloads Mesa's driver,
  // and with it the only pointers to memory the driver still holds.
}

void Video::run() {
  for (;;) {
    SDL_WaitEventTimeout(nullptr, idle_wait_ms);
    handle_events();
    if (!exchange()) return;
    apply_mouse_cursor();
    take_frame();
    Blink blink = blink_at(static_cast<double>(SDL_GetTicks64() - start_ms_) / 1000.0);
    if (!shown_.graphics && !(blink == drawn_blink_)) stale_ = true;
    if (stale_) draw(blink);
    if (dirty_) present();
  }
}

void Video::handle_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) close_requested();
    else if (event.type == SDL_WINDOWEVENT) window_event(event.window);
    else if (input_.handle(event, link_) == InputAction::ToggleFullscreen) toggle_fullscreen();
  }
}

void Video::window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: close_requested(); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: dirty_ = true; break;
    default: break;
  }
}

void Video::close_requested() {
  std::lock_guard lock(link_.mutex);
  link_.closed = true;
  link_.raise();
}

// Collects the program's copy of the screen and asks for the next one when it is due;
// false once the program has stopped.
bool Video::exchange() {
  std::lock_guard lock(link_.mutex);
  if (link_.stop) return false;
  if (link_.title_changed) {
    SDL_SetWindowTitle(window_, link_.title.c_str());
    link_.title_changed = false;
  }
  if (link_.frame_ready) {
    std::swap(link_.frame, arrived_);
    link_.frame_ready = false;
    fresh_ = true;
  }
  Uint64 now = SDL_GetTicks64();
  if (!link_.frame_wanted && !link_.frame_ready && now >= next_frame_ms_) {
    link_.frame_wanted = true;
    link_.raise();
    next_frame_ms_ = now + frame_interval_ms;
  }
  return true;
}

// Outside the lock: an unchanged screen is not drawn again.
void Video::take_frame() {
  if (!fresh_) return;
  fresh_ = false;
  if (arrived_ == shown_) return;
  std::swap(arrived_, shown_);
  stale_ = true;
  Size display = display_size(frame_size(shown_));
  if (display == fitted_for_) return;
  fitted_for_ = display;
  fit_window(display);
}

// A mode that needs more room than the window has grows it, as far as the desktop allows.
void Video::fit_window(Size needed) {
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) return;
  Size now;
  SDL_GetWindowSize(window_, &now.width, &now.height);
  SDL_Rect usable;
  Size size = grown_window(now, needed, room_on_desktop(window_, usable));
  if (size == now) return;
  SDL_SetWindowSize(window_, size.width, size.height);
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  int right = usable.x + usable.w - size.width, bottom = usable.y + usable.h - size.height;
  SDL_SetWindowPosition(window_, std::clamp(x, usable.x, std::max(usable.x, right)),
                        std::clamp(y, usable.y, std::max(usable.y, bottom)));
  dirty_ = true;
}

void Video::toggle_fullscreen() {
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  dirty_ = true;
}

void Video::apply_mouse_cursor() {
  bool wanted = link_.mouse_cursor.load(std::memory_order_relaxed);
  if (wanted == cursor_shown_) return;
  SDL_ShowCursor(wanted ? SDL_ENABLE : SDL_DISABLE);
  cursor_shown_ = wanted;
}

void Video::draw(Blink blink) {
  Size size = frame_size(shown_);
  if (!texture_ || !(size == texture_size_)) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size.width,
                                 size.height);
    if (!texture_) return;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    texture_size_ = size;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  draw_screen(shown_, blink, static_cast<std::uint32_t*>(pixels), pitch / 4);
  SDL_UnlockTexture(texture_);
  drawn_blink_ = blink;
  stale_ = false;
  dirty_ = true;
}

void Video::present() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  Size output;
  SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
  if (texture_) {
    Placement place = place_frame(display_size(texture_size_), output);
    SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
  dirty_ = false;
}

}  // namespace

void run_window(WindowLink& link, Speaker& speaker) {
  Video video(link, speaker);
  bool opened = video.open();
  {
    std::lock_guard lock(link.mutex);
    if (opened) {
      link.started = true;
    } else {
      const char* error = SDL_GetError();
      link.failure = error && *error ? error : "no video device";
    }
    link.to_program.notify_all();
  }
  if (opened) video.run();
  video.close();
  if (!opened) SDL_Quit();  // no window was shown: SDL can go entirely
}
