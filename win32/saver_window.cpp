/*
 * Creates either a topmost popup over all monitors or a child inside a given window, and records
 * in SaverWindow what the later calls need. A non-null parent marks the preview, and the other
 * functions branch on it: the show ends on input, while the preview follows its parent's size and
 * ends with it. Creation therefore has to come first.
 */
#include "win32/saver_window.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int jitter = 4;  // pixels the pointer may stray before the show ends

BOOL CALLBACK add_monitor(HMONITOR, HDC, LPRECT rect, LPARAM monitors) {
  reinterpret_cast<std::vector<DesktopRect>*>(monitors)->push_back({rect->left, rect->top, rect->right, rect->bottom});
  return TRUE;
}

HWND show_window(const char* type, SaverWindow& saver, void* param) {
  // Taken before the window exists, so the move message its appearance causes finds the pointer
  // unmoved.
  GetCursorPos(&saver.pointer);
  // The origin can be negative: with a 1920-pixel monitor left of an equal primary one, x is
  // -1920, the width 3840 and the right edge 1920.
  int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  saver.desktop = {x, y, x + width, y + height};
  EnumDisplayMonitors(nullptr, nullptr, add_monitor, reinterpret_cast<LPARAM>(&saver.monitors));
  HWND window = CreateWindowExA(WS_EX_TOPMOST, type, "VELMORIX", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr,
                                nullptr, GetModuleHandleA(nullptr), param);
  if (window) SetForegroundWindow(window);
  return window;
}

}  // namespace

HWND saver_window_create(const char* type, unsigned long foreign, SaverWindow& saver, void* param,
                         std::string& error) {
  // Clears an earlier use; add_monitor only appends, so old monitors would otherwise stay in the
  // list.
  saver = {};
  if (foreign == 0) {
    HWND window = show_window(type, saver, param);
    if (!window) error = "cannot open the screen saver's window";
    return window;
  }
  saver.parent = reinterpret_cast<HWND>(static_cast<UINT_PTR>(foreign));
  RECT room{};
  if (!IsWindow(saver.parent) || !GetClientRect(saver.parent, &room)) {
    char text[64];
    std::snprintf(text, sizeof text, "there is no window %lu to draw the preview in", foreign);
    error = text;
    return nullptr;
  }
  // Being disabled, the child takes no mouse or keyboard input.
  HWND window = CreateWindowExA(0, type, "VELMORIX", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, room.right,
                                room.bottom, saver.parent, nullptr, GetModuleHandleA(nullptr), param);
  if (!window) error = "cannot open a window in the preview's";
  return window;
}

bool saver_window_ends(const SaverWindow& saver, UINT message) {
  if (saver.parent) return false;  // the preview's owner ends it
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_MOUSEWHEEL: return true;
    case WM_MOUSEMOVE: {
      POINT now{};
      GetCursorPos(&now);
      // Each axis is judged alone and the limit itself is allowed: 4 pixels keep the show, 5 end
      // it.
      return std::abs(now.x - saver.pointer.x) > jitter || std::abs(now.y - saver.pointer.y) > jitter;
    }
    default: return false;
  }
}

bool saver_window_fit(HWND window, const SaverWindow& saver) {
  if (!saver.parent) return true;
  RECT room{}, now{};
  if (!IsWindow(saver.parent) || !GetClientRect(saver.parent, &room)) return false;
  GetClientRect(window, &now);
  // Client rectangles start at 0, 0, so right and bottom are the width and height.
  if (now.right != room.right || now.bottom != room.bottom)
    SetWindowPos(window, nullptr, 0, 0, room.right, room.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

std::vector<Placement> saver_placements(const SaverWindow& saver, Size display, Size client) {
  if (saver.parent) return {fill_frame(display, client)};
  return monitor_placements(display, saver.monitors, saver.desktop);
}
