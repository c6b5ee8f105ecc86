// The window: registered, served, torn down; frames fetched from the program and shown. Each
// frame is drawn in its own pixels into a DIB section, and only where the screen changed is it
// stretched onto the window, by whole factors at the monitor's aspect ratio.
#include "win32/video.h"

#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "host/window_loop.h"
#include "win32/clock.h"
#include "win32/frame_bitmap.h"
#include "win32/input.h"
#include "win32/saver_window.h"
#include "win32/termination.h"
#include "win32/wide.h"
#include "win32/window_basics.h"

namespace {

constexpr const char* window_class = "VelmorixWindow";

constexpr DWORD window_style = WS_OVERLAPPEDWINDOW;

// Waits of a millisecond, not of the scheduler's 15, for as long as this lives.
class TimerPeriod {
 public:
  TimerPeriod() { timeBeginPeriod(1); }
  ~TimerPeriod() { timeEndPeriod(1); }
  TimerPeriod(const TimerPeriod&) = delete;
  TimerPeriod& operator=(const TimerPeriod&) = delete;
};

class Video final : public HostWindow {
 public:
  Video(WindowLink& link, Speaker& speaker) : link_(link), speaker_(speaker) {}
  ~Video();
  bool open(std::string& error);

  double now_ms() override { return counter_seconds() * 1000.0; }
  void wait(double ms) override;
  void handle_input(WindowInput& input) override;
  bool end_asked() override { return termination_requested() || !saver_window_fit(window_, saver_); }
  void set_title(const std::string& title) override { SetWindowTextW(window_, wide(title).c_str()); }
  void show_mouse_cursor(bool shown) override;
  void fit(Size needed) override;
  bool prepare(bool& whole) override;
  Size drawing_size() override { return client_size(window_); }
  std::uint32_t* frame(Size size) override;
  void present_whole(const Placement& placement) override;
  void present(const std::vector<ScreenRect>& rects) override;

 private:
  friend LRESULT CALLBACK object_procedure<Video>(HWND, UINT, WPARAM, LPARAM);
  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam);
  void toggle_fullscreen();
  void paint_all(HDC dc);
  void paint(HDC dc, const ScreenRect& rect);
  void paint_at(HDC dc, const ScreenRect& rect, const Placement& p);

  WindowLink& link_;
  Speaker& speaker_;
  HWND window_ = nullptr;
  SaverWindow saver_;
  Input input_;
  WindowInput* to_ = nullptr;  // while messages are handled
  bool whole_ = true;    // the window must be drawn anew
  bool cursor_shown_ = true;
  bool full_ = false;    // covering the monitor
  WINDOWPLACEMENT windowed_ = {};  // where to return from it
  std::optional<TimerPeriod> period_;

  // The frame in its own pixels, in a DIB section, and its place in the window.
  FrameBitmap bitmap_;
  std::vector<Placement> placements_;  // one, or a screen saver's on each monitor
};

bool Video::open(std::string& error) {
  WNDCLASSEXA type = {};
  type.cbSize = sizeof type;
  type.style = CS_HREDRAW | CS_VREDRAW;
  type.lpfnWndProc = object_procedure<Video>;
  type.hInstance = GetModuleHandleA(nullptr);
  type.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  type.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  type.lpszClassName = window_class;
  type.hIcon = LoadIconA(type.hInstance, MAKEINTRESOURCEA(1));  // the program's own, from its resources
  if (!RegisterClassExA(&type) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    error = "cannot register the window's class";
    return false;
  }
  if (link_.hack) {
    window_ = saver_window_create(window_class, link_.foreign_window, saver_, this, error);
    if (!window_) return false;
  } else {
    Size size = first_window_size(room_on_desktop(window_style));
    RECT outer{0, 0, size.width, size.height};
    AdjustWindowRect(&outer, window_style, FALSE);
    window_ = CreateWindowExA(0, window_class, "VELMORIX", window_style, CW_USEDEFAULT, CW_USEDEFAULT,
                              outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                              GetModuleHandleA(nullptr), this);
    if (!window_) {
      error = "no desktop to open it on";
      return false;
    }
    ShowWindow(window_, SW_SHOWNORMAL);
    if (link_.fullscreen) toggle_fullscreen();
    // Without sound the program runs silently; the user learns why, once.
    if (!speaker_.open()) std::fputs("velmorix: no sound (no wave output device opens)\n", stderr);
  }
  if (link_.hack) cursor_shown_ = false;  // a screen saver shows no pointer
  period_.emplace();
  return true;
}

Video::~Video() {
  speaker_.close();
  if (window_) {
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

LRESULT Video::message(UINT message, WPARAM wparam, LPARAM lparam) {
  if (link_.hack) {
    if (saver_window_ends(saver_, message) && to_) to_->close();
  } else if (message >= WM_KEYFIRST && message <= WM_MOUSELAST) {
    if (to_) to_->came();
    InputAction action = to_ ? input_.handle(message, wparam, lparam, *to_) : InputAction::Unhandled;
    if (action == InputAction::ToggleFullscreen) toggle_fullscreen();
    if (action != InputAction::Unhandled) return 0;
  }
  switch (message) {
    case WM_CLOSE:
      if (to_) to_->close();
      return 0;
    case WM_SIZE: whole_ = true; return 0;
    case WM_ERASEBKGND: return 1;  // the picture and its black borders are painted together
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window_, &ps);
      paint_all(dc);
      EndPaint(window_, &ps);
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCLIENT) {
        SetCursor(cursor_shown_ ? LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)) : nullptr);
        return TRUE;
      }
      break;
    default: break;
  }
  return DefWindowProcA(window_, message, wparam, lparam);
}

// Until the next frame is due, a message comes, or it is time to look at the end again.
void Video::wait(double ms) {
  MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(ms + 0.5), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void Video::handle_input(WindowInput& input) {
  to_ = &input;
  dispatch_waiting_messages();
}

// A mode that needs more room than the window has grows it, as far as the desktop allows.
void Video::fit(Size needed) {
  if (full_ || IsZoomed(window_)) return;
  Size now = client_size(window_);
  Size size = grown_window(now, needed, room_on_desktop(window_style));
  if (size == now) return;
  RECT outer{0, 0, size.width, size.height};
  AdjustWindowRect(&outer, window_style, FALSE);
  RECT work{}, placed{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(window_, &placed);
  int width = outer.right - outer.left, height = outer.bottom - outer.top;
  int x = std::clamp(static_cast<int>(placed.left), static_cast<int>(work.left),
                     std::max(static_cast<int>(work.left), static_cast<int>(work.right) - width));
  int y = std::clamp(static_cast<int>(placed.top), static_cast<int>(work.top),
                     std::max(static_cast<int>(work.top), static_cast<int>(work.bottom) - height));
  SetWindowPos(window_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  whole_ = true;
}

// A borderless window over the whole monitor, and back to where the window stood.
void Video::toggle_fullscreen() {
  if (!full_) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    windowed_.length = sizeof windowed_;
    GetWindowPlacement(window_, &windowed_);
    GetMonitorInfoA(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
    SetWindowLongPtrA(window_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    const RECT& r = monitor.rcMonitor;
    SetWindowPos(window_, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_FRAMECHANGED);
  } else {
    SetWindowLongPtrA(window_, GWL_STYLE, window_style | WS_VISIBLE);
    SetWindowPlacement(window_, &windowed_);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  }
  full_ = !full_;
  whole_ = true;
}

void Video::show_mouse_cursor(bool shown) {
  cursor_shown_ = shown;
  POINT at{};
  GetCursorPos(&at);
  if (WindowFromPoint(at) == window_)
    SetCursor(shown ? LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)) : nullptr);
}

bool Video::prepare(bool& whole) {
  whole = whole || whole_;
  return true;
}

std::uint32_t* Video::frame(Size size) { return bitmap_.frame(size); }

// A screen saver's window spans every monitor: one picture on each monitor's own rectangle.
void Video::present_whole(const Placement& placement) {
  placements_ = link_.hack ? saver_placements(saver_, display_size(bitmap_.size()), client_size(window_))
                           : std::vector{placement};
  HDC dc = GetDC(window_);
  paint_all(dc);
  ReleaseDC(window_, dc);
  whole_ = false;
}

void Video::present(const std::vector<ScreenRect>& rects) {
  if (!rects.empty()) {
    HDC dc = GetDC(window_);
    for (const ScreenRect& rect : rects) paint(dc, rect);
    ReleaseDC(window_, dc);
  }
  whole_ = false;
}

// The pictures at their places and black around them.
void Video::paint_all(HDC dc) {
  fill_around(dc, client_size(window_), placements_);
  if (bitmap_.bits()) paint(dc, {0, 0, bitmap_.size().width, bitmap_.size().height});
}

// A rectangle of the frame stretched to its place: the placed pixel (x, y) shows frame pixel
// (x * width / placed width, ...), so a part lands exactly where the whole would put it.
void Video::paint(HDC dc, const ScreenRect& rect) {
  for (const Placement& p : placements_) paint_at(dc, rect, p);
}

void Video::paint_at(HDC dc, const ScreenRect& rect, const Placement& p) {
  if (p.width <= 0 || p.height <= 0 || !bitmap_.bits()) return;
  auto start = [](int i, int frame, int placed) {
    return static_cast<int>((static_cast<long long>(i) * placed + frame - 1) / frame);
  };
  int x0 = start(rect.x, bitmap_.size().width, p.width), x1 = start(rect.x + rect.width, bitmap_.size().width, p.width);
  int y0 = start(rect.y, bitmap_.size().height, p.height),
      y1 = start(rect.y + rect.height, bitmap_.size().height, p.height);
  if (x1 <= x0 || y1 <= y0) return;
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, p.x + x0, p.y + y0, x1 - x0, y1 - y0, bitmap_.dc(), rect.x, rect.y, rect.width, rect.height, SRCCOPY);
}

}  // namespace

void run_window(WindowLink& link, Speaker& speaker) {
  Video video(link, speaker);
  std::string error;
  bool opened = video.open(error);
  link.report_open(opened, error.empty() ? "no desktop" : error);
  if (opened) run_window_loop(link, video);
}
