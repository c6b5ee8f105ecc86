// The window: registered, served, torn down; frames fetched from the program and shown. Each
// frame is drawn in its own pixels into a DIB section, and only where the screen changed is it
// stretched onto the window, by whole factors at the monitor's aspect ratio.
#include "win32/video.h"

#include "win32/windows_host.h"

#include <mmsystem.h>

#include <algorithm>
#include <optional>
#include <string>

#include "host/frame_feed.h"
#include "win32/clock.h"
#include "win32/input.h"
#include "win32/saver_window.h"
#include "win32/termination.h"

namespace {

constexpr const char* window_class = "VelmorixWindow";

double now_ms() { return counter_seconds() * 1000.0; }

std::wstring wide(const std::string& utf8) {
  int count = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring text(count > 0 ? count : 1, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, text.data(), count);
  text.resize(text.size() - 1);
  return text;
}

Size client_size(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// The work area less the frame that a window of this style puts around its client area.
Size room_on_desktop(DWORD style) {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT frame{0, 0, 0, 0};
  AdjustWindowRect(&frame, style, FALSE);
  return {work.right - work.left - (frame.right - frame.left), work.bottom - work.top - (frame.bottom - frame.top)};
}

constexpr DWORD window_style = WS_OVERLAPPEDWINDOW;

class Video {
 public:
  Video(WindowLink& link, Speaker& speaker) : link_(link), speaker_(speaker), feed_(link) {}
  bool open(std::string& error);
  void run();
  void close();

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam);
  void wait();
  void handle_messages();
  void fit_window(Size needed);
  void toggle_fullscreen();
  void apply_mouse_cursor();
  void show(Blink blink);
  void draw_frame(Blink blink);
  bool make_bitmap(Size size);
  void paint_all(HDC dc);
  void paint(HDC dc, const ScreenRect& rect);

  WindowLink& link_;
  Speaker& speaker_;
  HWND window_ = nullptr;
  SaverWindow saver_;
  Input input_;
  FrameFeed feed_;
  bool whole_ = true;    // the window must be drawn anew
  bool cursor_shown_ = true;
  bool full_ = false;    // covering the monitor
  WINDOWPLACEMENT windowed_ = {};  // where to return from it
  double start_ = 0;

  // The frame in its own pixels, in a DIB section, and its place in the window.
  HDC memory_dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  Size frame_pixels_;
  Placement placement_;
};

// The text screen at its aspect ratio, by the largest whole factor that leaves some desktop free.
Size first_window_size() {
  Size room = room_on_desktop(window_style);
  Size text = display_size({console_columns * cell_width, console_rows * cell_height});
  int factor = std::max(1, std::min(room.width * 9 / 10 / text.width, room.height * 9 / 10 / text.height));
  return {text.width * factor, text.height * factor};
}

bool Video::open(std::string& error) {
  WNDCLASSEXA type = {};
  type.cbSize = sizeof type;
  type.style = CS_HREDRAW | CS_VREDRAW;
  type.lpfnWndProc = procedure;
  type.hInstance = GetModuleHandleA(nullptr);
  type.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  type.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  type.lpszClassName = window_class;
  if (!RegisterClassExA(&type) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    error = "cannot register the window's class";
    return false;
  }
  if (link_.hack) {
    window_ = saver_window_create(window_class, link_.foreign_window, saver_, this, error);
    if (!window_) return false;
  } else {
    Size size = first_window_size();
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
    speaker_.open();  // without sound the program runs silently
  }
  if (link_.hack) cursor_shown_ = false;  // a screen saver shows no pointer
  memory_dc_ = CreateCompatibleDC(nullptr);
  timeBeginPeriod(1);  // waits of a millisecond, not of the scheduler's 15
  start_ = counter_seconds();
  return true;
}

void Video::close() {
  speaker_.close();
  if (memory_dc_) {
    if (old_bitmap_) SelectObject(memory_dc_, old_bitmap_);
    DeleteDC(memory_dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
  if (window_) {
    timeEndPeriod(1);
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  memory_dc_ = nullptr;
  bitmap_ = nullptr;
  window_ = nullptr;
}

LRESULT CALLBACK Video::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* video = reinterpret_cast<Video*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!video || !video->window_) return DefWindowProcA(window, message, wparam, lparam);
  return video->message(message, wparam, lparam);
}

LRESULT Video::message(UINT message, WPARAM wparam, LPARAM lparam) {
  if (link_.hack) {
    if (saver_window_ends(saver_, message) && !feed_.ended()) feed_.close_requested();
  } else if (message >= WM_KEYFIRST && message <= WM_MOUSELAST) {
    feed_.input_came();
    InputAction action = input_.handle(message, wparam, lparam, link_);
    if (action == InputAction::ToggleFullscreen) toggle_fullscreen();
    if (action != InputAction::Unhandled) return 0;
  }
  switch (message) {
    case WM_CLOSE: feed_.close_requested(); return 0;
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

void Video::run() {
  for (;;) {
    wait();
    handle_messages();
    if (!feed_.ended() && (termination_requested() || !saver_window_fit(window_, saver_))) feed_.close_requested();
    auto set_title = [this](const std::string& title) { SetWindowTextW(window_, wide(title).c_str()); };
    if (!feed_.exchange(now_ms(), set_title)) return;
    if (feed_.ended()) continue;
    if (!link_.hack) apply_mouse_cursor();
    if (std::optional<Size> display = feed_.take_frame()) fit_window(*display);
    show(blink_at(counter_seconds() - start_));
  }
}

// Until the next frame is due, a message comes, or it is time to look at the end again.
void Video::wait() {
  DWORD ms = static_cast<DWORD>(feed_.wait_ms(now_ms()) + 0.5);
  MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void Video::handle_messages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// A mode that needs more room than the window has grows it, as far as the desktop allows.
void Video::fit_window(Size needed) {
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

void Video::apply_mouse_cursor() {
  bool wanted = link_.mouse_cursor.load(std::memory_order_relaxed);
  if (wanted == cursor_shown_) return;
  cursor_shown_ = wanted;
  POINT at{};
  GetCursorPos(&at);
  if (WindowFromPoint(at) == window_)
    SetCursor(wanted ? LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)) : nullptr);
}

// The whole window when its size or the mode changed; otherwise only the changed parts, or the
// text cells that blink.
void Video::show(Blink blink) {
  if (feed_.whole_needed(frame_pixels_)) whole_ = true;
  if (whole_ || !bits_) {
    draw_frame(blink);
    HDC dc = GetDC(window_);
    paint_all(dc);
    ReleaseDC(window_, dc);
  } else {
    feed_.draw_parts(blink, bits_, frame_pixels_.width);
    if (!feed_.damage().empty()) {
      HDC dc = GetDC(window_);
      for (const ScreenRect& rect : feed_.damage()) paint(dc, rect);
      ReleaseDC(window_, dc);
    }
  }
  whole_ = false;
  feed_.shown_all();
}

// The frame in its own pixels; in a screen saver's window a text screen is black, never shown.
void Video::draw_frame(Blink blink) {
  const ScreenState& shown = feed_.shown();
  Size size = frame_size(shown);
  if (!make_bitmap(size)) return;
  std::fill(bits_, bits_ + static_cast<std::size_t>(size.width) * size.height, 0xFF000000u);
  if (shown.graphics || !link_.hack) draw_screen(shown, blink, bits_, size.width);
  feed_.drew_whole(blink);
  Size display = display_size(size);
  Size client = client_size(window_);
  placement_ = link_.hack ? fill_frame(display, client) : place_frame(display, client);
}

// A top-down 32-bit DIB section of the frame's size, anew when the size changes.
bool Video::make_bitmap(Size size) {
  if (bits_ && size == frame_pixels_) return true;
  if (old_bitmap_) SelectObject(memory_dc_, old_bitmap_);
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  bits_ = nullptr;
  old_bitmap_ = nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size.width;
  info.bmiHeader.biHeight = -size.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(memory_dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap_) return false;
  bits_ = static_cast<std::uint32_t*>(bits);
  old_bitmap_ = SelectObject(memory_dc_, bitmap_);
  frame_pixels_ = size;
  return true;
}

// The picture at its place and black around it.
void Video::paint_all(HDC dc) {
  Size client = client_size(window_);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const Placement& p = placement_;
  RECT bands[] = {{0, 0, client.width, p.y},
                  {0, p.y + p.height, client.width, client.height},
                  {0, p.y, p.x, p.y + p.height},
                  {p.x + p.width, p.y, client.width, p.y + p.height}};
  for (const RECT& band : bands)
    if (band.right > band.left && band.bottom > band.top) FillRect(dc, &band, black);
  if (bits_) paint(dc, {0, 0, frame_pixels_.width, frame_pixels_.height});
}

// A rectangle of the frame stretched to its place: the placed pixel (x, y) shows frame pixel
// (x * width / placed width, ...), so a part lands exactly where the whole would put it.
void Video::paint(HDC dc, const ScreenRect& rect) {
  const Placement& p = placement_;
  if (p.width <= 0 || p.height <= 0 || !bits_) return;
  auto start = [](int i, int frame, int placed) {
    return static_cast<int>((static_cast<long long>(i) * placed + frame - 1) / frame);
  };
  int x0 = start(rect.x, frame_pixels_.width, p.width), x1 = start(rect.x + rect.width, frame_pixels_.width, p.width);
  int y0 = start(rect.y, frame_pixels_.height, p.height),
      y1 = start(rect.y + rect.height, frame_pixels_.height, p.height);
  if (x1 <= x0 || y1 <= y0) return;
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, p.x + x0, p.y + y0, x1 - x0, y1 - y0, memory_dc_, rect.x, rect.y, rect.width, rect.height, SRCCOPY);
}

}  // namespace

void run_window(WindowLink& link, Speaker& speaker) {
  Video video(link, speaker);
  std::string error;
  bool opened = video.open(error);
  {
    std::lock_guard lock(link.mutex);
    if (opened)
      link.started = true;
    else
      link.failure = error.empty() ? "no desktop" : error;
    link.to_program.notify_all();
  }
  if (opened) video.run();
  video.close();
}
