// A window of a fixed size for a front end's frames: each frame in a DIB section, copied 1:1
// onto the window where it changed; the messages turned into the front end's input.
#include "win32/front_window.h"

#include <windows.h>

#include <algorithm>

#include "win32/clock.h"
#include "win32/frame_bitmap.h"
#include "win32/input.h"
#include "win32/termination.h"
#include "win32/wide.h"
#include "win32/window_basics.h"

namespace {

constexpr const char* front_class = "VelmorixFrontWindow";
constexpr DWORD front_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;  // no resizing

// Both present calls and WM_PAINT copy from bitmap_ at the stored placement_, so Windows can have
// the window repainted without the front end drawing its frame again.
class FrontWindow final : public HostWindow {
 public:
  ~FrontWindow() override {
    if (!window_) return;
    // Messages that DestroyWindow sends, such as WM_DESTROY, then find no object in the user data.
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  bool open(Size size, std::string& error);

  double now_ms() override { return counter_seconds() * 1000.0; }
  void wait(double ms) override {
    // Rounds to the nearest millisecond: 16.6 waits up to 17, 0.4 not at all. MWMO_INPUTAVAILABLE
    // also wakes it for input already seen but still in the queue, which it would otherwise sleep
    // through.
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(ms + 0.5), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  void handle_input(WindowInput& input) override;
  bool end_asked() override { return termination_requested(); }
  void set_title(const std::string& title) override { SetWindowTextW(window_, wide(title).c_str()); }
  // Shows at the next WM_SETCURSOR, which Windows sends as the pointer moves.
  void show_mouse_cursor(bool shown) override { cursor_shown_ = shown; }
  void fit(Size) override {}  // the size is the front end's own
  bool prepare(bool& whole) override {
    // Only adds to the caller's wish; whole_ starts true, so the first frame is asked for entire.
    whole = whole || whole_;
    return true;
  }
  Size drawing_size() override { return client_size(window_); }
  std::uint32_t* frame(Size size) override;
  void present_whole(const Placement& placement) override;
  void present(const std::vector<ScreenRect>& rects) override;

 private:
  friend LRESULT CALLBACK object_procedure<FrontWindow>(HWND, UINT, WPARAM, LPARAM);
  LRESULT message(UINT message, WPARAM wparam, LPARAM lparam);
  void paint_all(HDC dc);
  void paint(HDC dc, const ScreenRect& rect);

  HWND window_ = nullptr;
  Input input_;
  WindowInput* to_ = nullptr;  // while messages are handled
  bool whole_ = true;          // the window must be drawn anew
  bool cursor_shown_ = true;
  FrameBitmap bitmap_;
  Placement placement_{};
};

bool FrontWindow::open(Size size, std::string& error) {
  WNDCLASSEXA type = {};
  type.cbSize = sizeof type;
  type.lpfnWndProc = object_procedure<FrontWindow>;
  type.hInstance = GetModuleHandleA(nullptr);
  type.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  type.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  type.lpszClassName = front_class;
  type.hIcon = LoadIconA(type.hInstance, MAKEINTRESOURCEA(1));  // the program's own, from its resources
  // A second window in the same process finds the class there already, which is no failure.
  if (!RegisterClassExA(&type) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    error = "cannot register the window's class";
    return false;
  }
  if (size.width <= 0 || size.height <= 0) size = room_on_desktop(front_style);
  RECT outer{0, 0, size.width, size.height};
  // The size is the drawing's, so caption and borders go around it. The rectangle's left and top
  // turn negative, hence the subtractions below.
  AdjustWindowRect(&outer, front_style, FALSE);
  window_ = CreateWindowExA(0, front_class, "VELMORIX", front_style, CW_USEDEFAULT, CW_USEDEFAULT,
                            outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                            GetModuleHandleA(nullptr), this);
  if (!window_) {
    error = "no desktop to open it on";
    return false;
  }
  ShowWindow(window_, SW_SHOWNORMAL);
  catch_termination();
  return true;
}

LRESULT FrontWindow::message(UINT message, WPARAM wparam, LPARAM lparam) {
  // This range also spans timers and menu commands; Input::handle leaves those Unhandled, so they
  // go on to the switch.
  if (message >= WM_KEYFIRST && message <= WM_MOUSELAST && to_) {
    to_->came();
    // A drag goes on where the pointer leaves the window.
    if (message == WM_LBUTTONDOWN) SetCapture(window_);
    if (message == WM_LBUTTONUP) ReleaseCapture();
    // ToggleFullscreen is swallowed too, as this window has one size. Alt+F4 comes back Unhandled
    // and reaches DefWindowProc, which turns it into WM_CLOSE.
    if (input_.handle(message, wparam, lparam, *to_) != InputAction::Unhandled) return 0;
  }
  switch (message) {
    // DefWindowProc would destroy the window at once; here the front end is told, and the
    // destructor takes the window down.
    case WM_CLOSE:
      if (to_) to_->close();
      return 0;
    case WM_ERASEBKGND: return 1;  // the frame and the black around it are painted together
    case WM_PAINT: {
      // BeginPaint marks the area as drawn; without it Windows would keep sending WM_PAINT.
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window_, &ps);
      paint_all(dc);
      EndPaint(window_, &ps);
      return 0;
    }
    case WM_SETCURSOR:
      // Over the caption and borders DefWindowProc chooses the cursor.
      if (LOWORD(lparam) != HTCLIENT) break;
      SetCursor(cursor_shown_ ? LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)) : nullptr);
      return TRUE;
    default: break;
  }
  return DefWindowProcA(window_, message, wparam, lparam);
}

void FrontWindow::handle_input(WindowInput& input) {
  to_ = &input;
  dispatch_waiting_messages();
}

std::uint32_t* FrontWindow::frame(Size size) { return bitmap_.frame(size); }

void FrontWindow::present_whole(const Placement& placement) {
  placement_ = placement;
  HDC dc = GetDC(window_);
  paint_all(dc);
  ReleaseDC(window_, dc);
  whole_ = false;
}

// Draws at the placement of the last present_whole, so a changed placement has to go through that
// call first.
void FrontWindow::present(const std::vector<ScreenRect>& rects) {
  if (!rects.empty()) {
    HDC dc = GetDC(window_);
    for (const ScreenRect& rect : rects) paint(dc, rect);
    ReleaseDC(window_, dc);
  }
  whole_ = false;
}

void FrontWindow::paint_all(HDC dc) {
  // The fill leaves out the placement and the copy stays inside it, so no pixel is painted twice.
  fill_around(dc, client_size(window_), {placement_});
  paint(dc, {0, 0, bitmap_.size().width, bitmap_.size().height});
}

// A rectangle of the frame, pixel for pixel, as far as it lies within the placement.
void FrontWindow::paint(HDC dc, const ScreenRect& rect) {
  if (!bitmap_.bits()) return;
  // The rectangle is in the frame's coordinates. With a placement 300 wide, one at x 280 and 40
  // wide is cut to 20; at x 300 nothing is left and it is skipped.
  const int width = std::min(rect.width, placement_.width - rect.x);
  const int height = std::min(rect.height, placement_.height - rect.y);
  if (width <= 0 || height <= 0) return;
  BitBlt(dc, placement_.x + rect.x, placement_.y + rect.y, width, height, bitmap_.dc(), rect.x, rect.y, SRCCOPY);
}

}  // namespace

std::unique_ptr<HostWindow> open_win32_window(Size size, std::string& error) {
  auto window = std::make_unique<FrontWindow>();
  // After a failed open window_ is null, so the destructor has nothing to destroy.
  if (!window->open(size, error)) return nullptr;
  return window;
}
