// The window: SDL set up and torn down, events, frames fetched from the program and shown.
// Frames go into the window's own surface (shared memory on X11), scaled by whole pixels here
// and sent only where the screen changed: a software renderer would redraw the whole window.
#include "window/video.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "host/window_loop.h"
#include "window/sdl_window.h"
#include "window/termination.h"
#include "window/foreign.h"
#include "window/input.h"

namespace {

// What the window is, fixed before it opens.
struct WindowOptions {
  bool hack = false;                 // drawing into another client's window
  unsigned long foreign_window = 0;  // the host's id of it, 0 for the root window
  bool fullscreen = false;
  // A front end's: the size it keeps (0 x 0: the desktop's usable room). The program's window
  // is resizable and starts at the text screen's first size.
  std::optional<Size> fixed;
};

class Video final : public HostWindow {
 public:
  Video(const WindowOptions& options, Speaker* speaker) : options_(options), speaker_(speaker) {}
  ~Video() override { close(); }
  bool open();
  void close();

  double now_ms() override { return static_cast<double>(SDL_GetTicks64()); }
  void wait(double ms) override;
  void handle_input(WindowInput& input) override;
  bool end_asked() override { return termination_requested() || (options_.hack && foreign_window_gone()); }
  void set_title(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }
  void show_mouse_cursor(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }
  void fit(Size needed) override;
  bool prepare(bool& whole) override;
  Size drawing_size() override { return surface_size_; }
  std::uint32_t* frame(Size size) override;
  void present_whole(const Placement& placement) override;
  void present(const std::vector<ScreenRect>& rects) override;

 private:
  bool open_foreign();
  Size first_size();
  void window_event(const SDL_WindowEvent& event);
  void toggle_fullscreen();
  bool take_surface();
  SDL_Rect scale(ScreenRect rect);

  WindowOptions options_;  // as the window link fixed them
  Speaker* speaker_;          // none: no sound
  SDL_Window* window_ = nullptr;
  Input input_;
  WindowInput* to_ = nullptr;  // while input is handled
  bool whole_ = true;    // the window must be drawn anew
  bool exposed_ = false; // the window lost its picture, but the surface still has it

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

const char* audio_error() {
  const char* said = SDL_GetError();
  return said && *said ? said : "no audio device";
}

Size room_on_desktop(SDL_Window* window, SDL_Rect& usable) {
  int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) usable = {0, 0, 0, 0};
  int top = 0, left = 0, bottom = 0, right = 0;
  if (window && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  return {usable.w - left - right, usable.h - top - bottom};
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
  if (options_.hack) return open_foreign();
  prefer_real_displays();
  // A click answers wherever the program reads the mouse, the one that gives the window the
  // focus as well: SDL would drop a click within 10 ms of the focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  // X11's own surface is shared memory; SDL would otherwise put it through OpenGL.
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Size size = first_size();
  Uint32 flags = (options_.fixed ? 0 : SDL_WINDOW_RESIZABLE) | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow("VELMORIX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                             flags);
  if (!window_) return false;
  SDL_StartTextInput();
  // Without sound the program runs silently; the user learns why, once.
  if (speaker_ && !speaker_->open()) std::fprintf(stderr, "velmorix: no sound (%s)\n", audio_error());
  return true;
}

Size Video::first_size() {
  SDL_Rect usable;
  Size room = room_on_desktop(nullptr, usable);
  if (!options_.fixed) return first_window_size(room);
  if (options_.fixed->width > 0) return *options_.fixed;
  return room.width >= 64 && room.height >= 64 ? room : Size{1280, 720};
}

// No sound, no keys, no mouse, no title: the daemon owns the window and ends the program.
bool Video::open_foreign() {
  std::string error;
  if (!foreign_window_find(options_.foreign_window, error)) {
    SDL_SetError("%s", error.c_str());
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");  // SDL would hold off the blanking it is part of
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
  SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
  window_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(options_.foreign_window)));
  if (!window_) return false;
  if (!foreign_window_watch(window_, options_.foreign_window)) {
    SDL_SetError("the window is not an X11 window");
    return false;
  }
  return true;
}

void Video::close() {
  if (speaker_) speaker_->close();
  if (staging_) SDL_FreeSurface(staging_);
  if (window_) SDL_DestroyWindow(window_);  // a foreign window is left as it is
  staging_ = nullptr;
  window_ = nullptr;
  // SDL's video stays up until the process ends: closing the display unloads Mesa's driver,
  // and with it the only pointers to memory the driver still holds.
}

// A foreign window has no input to wait for, and SDL would poll for it every millisecond.
void Video::wait(double ms) {
  int whole_ms = static_cast<int>(ms);
  if (options_.hack) {
    if (whole_ms > 0) SDL_Delay(static_cast<Uint32>(whole_ms));
  } else {
    SDL_WaitEventTimeout(nullptr, whole_ms);
  }
}

void Video::handle_input(WindowInput& input) {
  to_ = &input;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      to_->close();
    } else if (event.type == SDL_WINDOWEVENT) {
      window_event(event.window);
    } else if (options_.hack) {
      foreign_window_gone(event);
    } else {
      to_->came();
      if (input_.handle(event, *to_) == InputAction::ToggleFullscreen) toggle_fullscreen();
    }
  }
}

void Video::window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: to_->close(); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: exposed_ = true; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: whole_ = true; break;
    default: break;
  }
}

// A mode that needs more room than the window has grows it, as far as the desktop allows.
void Video::fit(Size needed) {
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

bool Video::prepare(bool& whole) {
  if (!take_surface()) return false;
  whole = whole || whole_;
  return true;
}

std::uint32_t* Video::frame(Size size) {
  frame_pixels_ = size;
  frame_.resize(static_cast<std::size_t>(size.width) * size.height);
  return frame_.data();
}

// Nearest-neighbour: the placed pixel (x, y) shows frame pixel (x * width / placed width, ...).
void Video::present_whole(const Placement& placement) {
  placement_ = placement;
  auto tables = [](int frame, int placed, std::vector<int>& source, std::vector<int>& start) {
    source.resize(placed);
    for (int i = 0; i < placed; ++i) source[i] = static_cast<int>(static_cast<long>(i) * frame / placed);
    start.resize(frame + 1);
    for (int i = 0; i <= frame; ++i) start[i] = static_cast<int>((static_cast<long>(i) * placed + frame - 1) / frame);
  };
  tables(frame_pixels_.width, placement_.width, source_x_, start_x_);
  tables(frame_pixels_.height, placement_.height, source_y_, start_y_);
  SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  if (staging_) SDL_FillRect(staging_, nullptr, 0xFF000000u);
  scale({0, 0, frame_pixels_.width, frame_pixels_.height});
  SDL_UpdateWindowSurface(window_);
  whole_ = exposed_ = false;
}

// The drawn rectangles into the surface and on to the screen; all of it where the window lost it.
void Video::present(const std::vector<ScreenRect>& rects) {
  updated_.clear();
  for (const ScreenRect& rect : rects) {
    SDL_Rect placed = scale(rect);
    if (placed.w > 0 && placed.h > 0) updated_.push_back(placed);
  }
  if (exposed_)
    SDL_UpdateWindowSurface(window_);
  else if (!updated_.empty())
    SDL_UpdateWindowSurfaceRects(window_, updated_.data(), static_cast<int>(updated_.size()));
  whole_ = exposed_ = false;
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

// Copies a rectangle of the frame into the surface at its place and scale; returns where it went.
SDL_Rect Video::scale(ScreenRect rect) {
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
  Video video({link.hack, link.foreign_window, link.fullscreen, std::nullopt}, &speaker);
  bool opened = video.open();
  const char* error = SDL_GetError();
  link.report_open(opened, error && *error ? error : "no video device");
  if (opened) run_window_loop(link, video);
  video.close();
  if (!opened) SDL_Quit();  // no window was shown: SDL can go entirely
}

std::unique_ptr<HostWindow> open_sdl_window(Size size, bool fullscreen, std::string& error) {
  auto video = std::make_unique<Video>(WindowOptions{false, 0, fullscreen, size}, nullptr);
  if (video->open()) return video;
  const char* said = SDL_GetError();
  error = said && *said ? said : "no video device";
  return nullptr;
}
