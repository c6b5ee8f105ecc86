/*
 * Builds the settings window by hand, without a dialog template, and runs its message loop until
 * the window is destroyed. The saved pace decides which radio button starts checked; OK writes the
 * checked one back, while Cancel and the close box leave the setting alone. The window procedure
 * reaches the caller's Dialog through the window's user data and notes a failed write there, which
 * becomes the exit code.
 */
#include "win32/saver_dialog.h"

#include <windows.h>

#include <string>

#include "win32/saver_settings.h"

namespace {

// Choice i has the id 100 + i, clear of IDOK (1) and IDCANCEL (2), which IsDialogMessageA sends
// for Enter and Esc.
constexpr int first_choice = 100;
constexpr int width = 400;
constexpr int row = 26;

struct Dialog {
  HWND window = nullptr;
  bool failed = false;
};

HWND add_control(HWND parent, const char* kind, const char* text, DWORD style, int id, int x, int y, int w, int h) {
  HWND control = CreateWindowExA(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                 nullptr);
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return control;
}

void add_controls(HWND window) {
  const std::vector<SaverPace>& paces = saver_paces();
  const std::string speed = saver_speed_read();
  add_control(window, "STATIC", "Pace of the pictures, in steps of the emulated PC:", 0, -1, 16, 12, width - 32, 20);
  HWND checked = nullptr;
  for (std::size_t i = 0; i < paces.size(); ++i) {
    // WS_GROUP here and again on OK bounds the radio group: checking one choice clears the others,
    // and the arrow keys stay among them.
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
  // No checked button counts as success, and the stored pace stays as it was.
  return true;
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
    case WM_CREATE: {
      auto* made = static_cast<Dialog*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
      // Stored before the controls are made, so that a later WM_COMMAND finds the Dialog. Messages
      // that come before WM_CREATE see a null pointer, and go to DefWindowProcA without using it.
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
      add_controls(window);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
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
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = "VELMORIX settings";
  type.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  if (!RegisterClassA(&type)) return 1;
  // Must agree with the layout in add_controls: four paces give a height of 84 + 4 * 26 = 188,
  // with the buttons from 44 + 104 = 148 to 174.
  RECT frame{0, 0, width, 84 + static_cast<LONG>(saver_paces().size()) * row};
  DWORD style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  AdjustWindowRect(&frame, style, FALSE);
  HWND parent = reinterpret_cast<HWND>(static_cast<UINT_PTR>(owner));
  if (parent && !IsWindow(parent)) parent = nullptr;
  Dialog dialog;
  dialog.window = CreateWindowExA(WS_EX_DLGMODALFRAME, type.lpszClassName, "VELMORIX Screen Saver Settings", style,
                                  CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                  parent, nullptr, instance, &dialog);
  if (!dialog.window) return 1;
  if (parent) EnableWindow(parent, FALSE);  // modal, as Windows' own settings expect
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Tab, the arrows, Enter and Esc work through IsDialogMessageA. Once the window is destroyed,
    // messages still queued ahead of the quit message skip it.
    if (IsWindow(dialog.window) && IsDialogMessageA(dialog.window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (parent) {
    EnableWindow(parent, TRUE);
    SetForegroundWindow(parent);
  }
  return dialog.failed ? 1 : 0;
}
