/*
 * Shows a modal settings dialog, built by hand from a plain window, that stores the chosen pace.
 * Font and resolution are measured before the window is created, because its WM_CREATE adds the
 * controls at once and they need both. A message loop then runs until the window is destroyed,
 * which posts the quit message. A failed save is noted in the Dialog on the entry function's stack
 * and becomes the return value 1.
 */
#include "win32/saver_dialog.h"

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "host/screen_geometry.h"
#include "win32/saver_settings.h"

namespace {

// Choice i has the id 100 + i, clear of IDOK and IDCANCEL, which are 1 and 2.
constexpr int first_choice = 100;
// In pixels at 96 dots an inch, scaled to the screen's.
constexpr int width = 400;
constexpr int row = 26;

struct Dialog {
  HWND window = nullptr;
  bool failed = false;
  HFONT font = nullptr;  // the system's message font, which dialogs use
  int dpi = 96;
};
Dialog* creating = nullptr;  // for WM_CREATE, which comes before the window knows its dialog

// At 144 dots an inch, 26 pixels become 39.
int scaled(const Dialog& dialog, int pixels) { return MulDiv(pixels, dialog.dpi, 96); }

// Reads `creating`, so it may be called only while saver_settings_dialog is inside
// CreateWindowExA; at other times that pointer is null.
HWND add_control(HWND parent, const char* kind, const char* text, DWORD style, int id, int x, int y, int w, int h) {
  const Dialog& dialog = *creating;
  HWND control = CreateWindowExA(0, kind, text, WS_CHILD | WS_VISIBLE | style, scaled(dialog, x), scaled(dialog, y),
                                 scaled(dialog, w), scaled(dialog, h), parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                 nullptr);
  HGDIOBJ font = dialog.font ? static_cast<HGDIOBJ>(dialog.font) : GetStockObject(DEFAULT_GUI_FONT);
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

void take_system_font(Dialog& dialog) {
  HDC screen = GetDC(nullptr);
  dialog.dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  // If this fails, font stays null and add_control falls back on the stock GUI font.
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    dialog.font = CreateFontIndirectW(&metrics.lfMessageFont);
}

// The middle of the owner, or of the work area of the monitor under the pointer without one.
POINT centred_origin(HWND owner, Size size) {
  POINT pointer{};
  GetCursorPos(&pointer);
  HMONITOR monitor = owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)
                           : MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoA(monitor, &info);
  const RECT& w = info.rcWork;
  DesktopRect work{w.left, w.top, w.right, w.bottom}, around = work;
  RECT placed{};
  // Without an owner, or if its rectangle cannot be had, the dialog is centred in the work area
  // instead.
  if (owner && GetWindowRect(owner, &placed)) around = {placed.left, placed.top, placed.right, placed.bottom};
  DesktopRect at = centred_window(size, around, work);
  return {at.left, at.top};
}

void add_controls(HWND window) {
  const std::vector<SaverPace>& paces = saver_paces();
  const std::string speed = saver_speed_read();
  add_control(window, "STATIC", "Pace of the pictures, in steps of the emulated PC:", 0, -1, 16, 12, width - 32, 20);
  HWND checked = nullptr;
  for (std::size_t i = 0; i < paces.size(); ++i) {
    // WS_GROUP on the first button opens the group and the one on OK ends it; within it, checking
    // one radio button clears the others.
    DWORD style = BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
    HWND choice = add_control(window, "BUTTON", paces[i].label, style, first_choice + static_cast<int>(i), 24,
                              36 + static_cast<int>(i) * row, width - 48, 22);
    if (speed == paces[i].speed) {
      SendMessageA(choice, BM_SETCHECK, BST_CHECKED, 0);
      checked = choice;
    }
  }
  int bottom = 44 + static_cast<int>(paces.size()) * row;
  add_control(window, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, IDOK, width - 196, bottom, 80, 26);
  add_control(window, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, width - 104, bottom, 80, 26);
  SetFocus(checked ? checked : GetDlgItem(window, first_choice));
}

// The pace whose button is checked; none is when a pace set by hand is not among the choices.
bool keep_choice(HWND window) {
  const std::vector<SaverPace>& paces = saver_paces();
  for (std::size_t i = 0; i < paces.size(); ++i)
    if (IsDlgButtonChecked(window, first_choice + static_cast<int>(i)) == BST_CHECKED)
      return saver_speed_write(paces[i].speed);
  // With no button checked the stored pace stays as it is, and that counts as success.
  return true;
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
    case WM_CREATE: {
      auto* made = static_cast<Dialog*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
      // Stored before the controls are made, so that a WM_COMMAND from one of them finds its
      // dialog.
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
      add_controls(window);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        // The window closes even when saving fails; only the return value tells.
        if (!keep_choice(window)) dialog->failed = true;
        DestroyWindow(window);
      } else if (LOWORD(wparam) == IDCANCEL) {
        DestroyWindow(window);
      }
      return 0;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

int saver_settings_dialog(unsigned long owner) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA type{};
  type.lpfnWndProc = procedure;
  type.hInstance = instance;
  type.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A window class takes a system colour's index plus one in place of a brush.
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = "VELMORIX settings";
  type.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  if (!RegisterClassA(&type)) return 1;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);  // the themed buttons of the manifest's common controls 6
  Dialog dialog;
  take_system_font(dialog);
  // Four choices give 84 + 4 * 26 = 188: the buttons start at 44 + 104 = 148 and are 26 high,
  // which leaves 14 below them. A change to add_controls' layout has to be matched here.
  RECT frame{0, 0, scaled(dialog, width), scaled(dialog, 84 + static_cast<int>(saver_paces().size()) * row)};
  DWORD style = WS_CAPTION | WS_SYSMENU;
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
  HWND parent = reinterpret_cast<HWND>(static_cast<UINT_PTR>(owner));
  // The owner arrives as a plain number and may name no window any more; the dialog then opens
  // without one.
  if (parent && !IsWindow(parent)) parent = nullptr;
  const Size size{frame.right - frame.left, frame.bottom - frame.top};
  const POINT at = centred_origin(parent, size);
  creating = &dialog;
  dialog.window = CreateWindowExA(WS_EX_DLGMODALFRAME, type.lpszClassName, "VELMORIX Screen Saver Settings", style,
                                  at.x, at.y, size.width, size.height, parent, nullptr, instance, &dialog);
  creating = nullptr;
  if (!dialog.window) {
    if (dialog.font) DeleteObject(dialog.font);
    return 1;
  }
  ShowWindow(dialog.window, SW_SHOW);
  if (parent) EnableWindow(parent, FALSE);  // modal, as Windows' own settings expect
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Gives a plain window a dialog's keys: Tab and the arrows move the focus, Esc arrives as
    // IDCANCEL. What it has handled must not be dispatched again.
    if (IsWindow(dialog.window) && IsDialogMessageA(dialog.window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (parent) {
    EnableWindow(parent, TRUE);
    // The owner was still disabled when the dialog went, so it could not become active by itself.
    SetForegroundWindow(parent);
  }
  // The controls draw with this font, so it goes only after the window.
  if (dialog.font) DeleteObject(dialog.font);
  return dialog.failed ? 1 : 0;
}
