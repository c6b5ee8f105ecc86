// The window: SDL set up and torn down, events, frames fetched from the program and shown.
// Frames go into the window's own surface (shared memory on X11), scaled by whole pixels here
// and sent only where the screen changed: a software renderer would redraw the whole window.
#include "window/video.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "window/termination.h"
#include "platform/damage.h"
#include "window/foreign.h"
#include "window/input.h"

namespace {

constexpr Uint64 frame_interval_ms = 16;  // how often a fresh copy of the screen is asked for
// A screen saver's picture grows by a few hundred points a frame and answers no keys: half the
// frames look the same and cost half as much.
constexpr Uint64 hack_frame_interval_ms = 33;
constexpr Uint64 quiet_interval_ms = 48;  // the same, once the screen has stood still a while
constexpr int quiet_frames = 30;          // unchanged frames that make a still screen
constexpr Uint64 longest_wait_ms = 20;    // between looks at a signal and the program's end
constexpr Uint64 answer_wait_ms = 1;      // while the program's copy of the screen is awaited,
constexpr Uint64 busy_wait_ms = 8;        // and once it has been awaited that long: the program is busy

class Video {
 public:
  Video(WindowLink& link, Speaker& speaker) : link_(link), speaker_(speaker) {}
  bool open();
  void run();
  void close();

 private:
  bool open_foreign();
  void wait();
  void handle_events();
  void window_event(const SDL_WindowEvent& event);
  void close_requested();
  bool exchange();
  void take_frame();
  void fit_window(Size needed);
  void toggle_fullscreen();
  void apply_mouse_cursor();
  void show(Blink blink);
  bool take_surface();
  void draw_frame(Blink blink);
  void send(const std::vector<FrameRect>& rects);
  void place();
  SDL_Rect scale(FrameRect rect);

  WindowLink& link_;
  Speaker& speaker_;
  SDL_Window* window_ = nullptr;
  Input input_;
  ScreenState shown_;    // what the window shows
  ScreenState arrived_;  // the program's latest copy
  bool fresh_ = false;   // arrived_ is new
  bool asked_ = false;   // a copy has been asked for and not yet taken
  Size fitted_for_;      // the display size the window was last fitted to
  Blink drawn_blink_;
  bool whole_ = true;    // the window must be drawn anew
  bool exposed_ = false; // the window lost its picture, but the surface still has it
  std::vector<FrameRect> damage_;  // what changed in shown_ since it was drawn
  int unchanged_ = 0;    // frames in a row that changed nothing
  bool cursor_shown_ = true;
  bool ended_ = false;   // the end was asked for
  Uint64 start_ms_ = 0;
  Uint64 next_frame_ms_ = 0;
  Uint64 asked_ms_ = 0;

  // The picture as the frame's own pixels, and their place in the window's surface.
  std::vector<std::uint32_t> frame_;
  Size frame_pixels_;
  SDL_Surface* surface_ = nullptr;
  SDL_Surface* staging_ = nullptr;  // where the surface's format is not 0xRRGGBB in 32 bits
  Size surface_size_;
  Placement placement_;
  std::vector<int> source_x_, source_y_;  // for each pixel of the placement
  std::vector<int> start_x_, start_y_;    // for each frame column and row, and one past: the first placed pixel
  std::vector<SDL_Rect> updated_;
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
  // SDL's handlers would let the window go before the program had ended.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (link_.hack) return open_foreign();
  prefer_real_displays();
  // A click answers wherever the program reads the mouse, the one that gives the window the
  // focus as well: SDL would drop a click within 10 ms of the focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  // X11's own surface is shared memory; SDL would otherwise put it through OpenGL.
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Size size = first_window_size();
  Uint32 flags = SDL_WINDOW_RESIZABLE | (link_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow("VELMORIX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                             flags);
  if (!window_) return false;
  SDL_StartTextInput();
  speaker_.open();  // without sound the program runs silently
  start_ms_ = SDL_GetTicks64();
  return true;
}

// No sound, no keys, no mouse, no title: the daemon owns the window and ends the program.
bool Video::open_foreign() {
  std::string error;
  if (!foreign_window_find(link_.foreign_window, error)) {
    SDL_SetError("%s", error.c_str());
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");  // SDL would hold off the blanking it is part of
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
  SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
  window_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(link_.foreign_window)));
  if (!window_) return false;
  if (!foreign_window_watch(window_, link_.foreign_window)) {
    SDL_SetError("the window is not an X11 window");
    return false;
  }
  start_ms_ = SDL_GetTicks64();
  return true;
}

void Video::close() {
  speaker_.close();
  if (staging_) SDL_FreeSurface(staging_);
  if (window_) SDL_DestroyWindow(window_);  // a foreign window is left as it is
  staging_ = nullptr;
  window_ = nullptr;
  // SDL's video stays up until the process ends: closing the display unloads Mesa's driver,
  // and with it the only pointers to memory the driver still holds.
}

void Video::run() {
  for (;;) {
    wait();
    handle_events();
    if (!ended_ && (termination_requested() || (link_.hack && foreign_window_gone()))) close_requested();
    if (!exchange()) return;
    if (ended_) continue;
    if (!link_.hack) apply_mouse_cursor();
    take_frame();
    show(blink_at(static_cast<double>(SDL_GetTicks64() - start_ms_) / 1000.0));
  }
}

// Until the next frame is due, an event comes, or it is time to look at the end again. A
// foreign window has no input to wait for, and SDL would poll for it every millisecond.
void Video::wait() {
  Uint64 now = SDL_GetTicks64();
  Uint64 answer = now - asked_ms_ < busy_wait_ms ? answer_wait_ms : busy_wait_ms;
  Uint64 until = asked_ ? now + answer : std::max(now, std::min(next_frame_ms_, now + longest_wait_ms));
  int ms = static_cast<int>(until - now);
  if (link_.hack) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
  } else {
    SDL_WaitEventTimeout(nullptr, ms);
  }
}

void Video::handle_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      close_requested();
    } else if (event.type == SDL_WINDOWEVENT) {
      window_event(event.window);
    } else if (link_.hack) {
      foreign_window_gone(event);
    } else {
      unchanged_ = 0;  // a key or a click may change the screen soon: a frame at once
      next_frame_ms_ = 0;
      if (input_.handle(event, link_) == InputAction::ToggleFullscreen) toggle_fullscreen();
    }
  }
}

void Video::window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: close_requested(); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: exposed_ = true; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: whole_ = true; break;
    default: break;
  }
}

void Video::close_requested() {
  std::lock_guard lock(link_.mutex);
  link_.closed = true;
  link_.raise();
  ended_ = true;
}

// Collects the program's copy of the screen and asks for the next one when it is due;
// false once the program has stopped.
bool Video::exchange() {
  std::lock_guard lock(link_.mutex);
  if (link_.stop) return false;
  if (link_.title_changed) {
    if (!link_.hack) SDL_SetWindowTitle(window_, link_.title.c_str());
    link_.title_changed = false;
  }
  if (link_.frame_ready) {
    std::swap(link_.frame, arrived_);
    link_.frame_ready = false;
    fresh_ = true;
    asked_ = false;
  }
  Uint64 now = SDL_GetTicks64();
  if (!link_.frame_wanted && !link_.frame_ready && now >= next_frame_ms_) {
    link_.frame_wanted = true;
    link_.raise();
    asked_ = true;
    asked_ms_ = now;
    Uint64 interval = link_.hack ? hack_frame_interval_ms : frame_interval_ms;
    next_frame_ms_ = now + (unchanged_ >= quiet_frames ? quiet_interval_ms : interval);
  }
  return true;
}

// Outside the lock: an unchanged screen is not drawn again.
void Video::take_frame() {
  if (!fresh_) return;
  fresh_ = false;
  std::vector<FrameRect> changed = screen_damage(shown_, arrived_);
  if (changed.empty()) {
    ++unchanged_;
    return;
  }
  unchanged_ = 0;
  std::swap(arrived_, shown_);
  damage_.insert(damage_.end(), changed.begin(), changed.end());
  if (link_.hack) return;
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
  whole_ = true;
}

void Video::toggle_fullscreen() {
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  whole_ = true;
}

void Video::apply_mouse_cursor() {
  bool wanted = link_.mouse_cursor.load(std::memory_order_relaxed);
  if (wanted == cursor_shown_) return;
  SDL_ShowCursor(wanted ? SDL_ENABLE : SDL_DISABLE);
  cursor_shown_ = wanted;
}

// The whole window when its size or the mode changed; otherwise only the changed parts, or the
// text cells that blink, or the same picture again where the window lost it.
void Video::show(Blink blink) {
  if (!damage_.empty() && (!shown_.graphics || !(frame_size(shown_) == frame_pixels_))) whole_ = true;
  if (!take_surface()) return;
  if (whole_ || !frame_pixels_.width) {
    draw_frame(blink);
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
    if (staging_) SDL_FillRect(staging_, nullptr, 0xFF000000u);
    scale({0, 0, frame_pixels_.width, frame_pixels_.height});
    SDL_UpdateWindowSurface(window_);
  } else {
    if (!damage_.empty()) {
      draw_graphics_rects(shown_, damage_, frame_.data(), frame_pixels_.width);
    } else if (!shown_.graphics && !link_.hack && !(blink == drawn_blink_)) {
      damage_ = blink_damage(shown_, drawn_blink_, blink);
      draw_text_rects(shown_, blink, damage_, frame_.data(), frame_pixels_.width);
      drawn_blink_ = blink;
    }
    send(damage_);
  }
  whole_ = exposed_ = false;
  damage_.clear();
}

// The drawn rectangles into the surface and on to the screen; all of it where the window lost it.
void Video::send(const std::vector<FrameRect>& rects) {
  updated_.clear();
  for (const FrameRect& rect : rects) {
    SDL_Rect placed = scale(rect);
    if (placed.w > 0 && placed.h > 0) updated_.push_back(placed);
  }
  if (exposed_)
    SDL_UpdateWindowSurface(window_);
  else if (!updated_.empty())
    SDL_UpdateWindowSurfaceRects(window_, updated_.data(), static_cast<int>(updated_.size()));
}

// The window's surface, anew after every change of the window's size.
bool Video::take_surface() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  if (surface == surface_ && Size{surface->w, surface->h} == surface_size_) return true;
  surface_ = surface;
  surface_size_ = {surface->w, surface->h};
  if (staging_) SDL_FreeSurface(staging_);
  staging_ = nullptr;
  const SDL_PixelFormat* f = surface->format;
  if (f->BytesPerPixel != 4 || f->Rmask != 0xFF0000 || f->Gmask != 0xFF00 || f->Bmask != 0xFF)
    staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
  whole_ = true;
  return true;
}

// The frame in its own pixels; in a foreign window a text screen is black, never shown.
void Video::draw_frame(Blink blink) {
  frame_pixels_ = frame_size(shown_);
  frame_.assign(static_cast<std::size_t>(frame_pixels_.width) * frame_pixels_.height, 0xFF000000u);
  if (shown_.graphics || !link_.hack) draw_screen(shown_, blink, frame_.data(), frame_pixels_.width);
  drawn_blink_ = blink;
  place();
}

// Nearest-neighbour: the placed pixel (x, y) shows frame pixel (x * width / placed width, ...).
void Video::place() {
  Size display = display_size(frame_pixels_);
  placement_ = link_.hack ? fill_frame(display, surface_size_) : place_frame(display, surface_size_);
  auto tables = [](int frame, int placed, std::vector<int>& source, std::vector<int>& start) {
    source.resize(placed);
    for (int i = 0; i < placed; ++i) source[i] = static_cast<int>(static_cast<long>(i) * frame / placed);
    start.resize(frame + 1);
    for (int i = 0; i <= frame; ++i) start[i] = static_cast<int>((static_cast<long>(i) * placed + frame - 1) / frame);
  };
  tables(frame_pixels_.width, placement_.width, source_x_, start_x_);
  tables(frame_pixels_.height, placement_.height, source_y_, start_y_);
}

// Copies a rectangle of the frame into the surface at its place and scale; returns where it went.
SDL_Rect Video::scale(FrameRect rect) {
  if (placement_.width <= 0 || placement_.height <= 0) return {};
  SDL_Surface* target = staging_ ? staging_ : surface_;
  int x0 = start_x_[rect.x], x1 = start_x_[rect.x + rect.width];
  int y0 = start_y_[rect.y], y1 = start_y_[rect.y + rect.height];
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return {};
  auto* base = static_cast<std::uint8_t*>(target->pixels);
  const std::uint32_t* above = nullptr;
  int above_source = -1;
  for (int y = y0; y < y1; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(placement_.y + y) * target->pitch) +
                placement_.x;
    int sy = source_y_[y];
    if (sy == above_source) {
      std::copy(above + x0, above + x1, out + x0);
    } else {
      const std::uint32_t* in = frame_.data() + static_cast<std::size_t>(sy) * frame_pixels_.width;
      for (int x = x0; x < x1; ++x) out[x] = in[source_x_[x]];
    }
    above = out;
    above_source = sy;
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  SDL_Rect placed{placement_.x + x0, placement_.y + y0, x1 - x0, y1 - y0};
  if (staging_) {
    SDL_Rect to = placed;
    SDL_BlitSurface(staging_, &placed, surface_, &to);
  }
  return placed;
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
