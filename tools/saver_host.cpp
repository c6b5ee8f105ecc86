// A stand-in for Windows' screen-saver preview, for the tests: makes a window, starts the saver
// with /p and its handle, and checks that the saver's child is there at the window's size,
// answers its paint messages, follows a resize, and is gone with its process when asked to go.
// Usage: saver_host SAVER.scr destroy|close
//   destroy: the host destroys its window, as the settings page does when it closes
//   close:   the host sends the child WM_CLOSE
// Says what it saw on stdout; exit code 0 when all was as it should be, else 1.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD patience_ms = 60000;  // only to catch a hang

struct Found {
  DWORD process = 0;
  HWND child = nullptr;
};

BOOL CALLBACK find_child(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<Found*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != found->process) return TRUE;
  found->child = window;
  return FALSE;
}

// Handles this thread's messages until `done` holds or the process ends; the saver's
// DestroyWindow waits for this thread to answer.
template <typename Done>
bool pump_until(HANDLE process, Done done) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < patience_ms;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    if (done()) return true;
    if (MsgWaitForMultipleObjects(1, &process, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0 && done()) return true;
  }
  return false;
}

bool ended(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

SIZE client_size(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return {rect.right, rect.bottom};
}

bool same_size(HWND a, HWND b) {
  SIZE first = client_size(a), second = client_size(b);
  return first.cx == second.cx && first.cy == second.cy;
}

HWND make_host() {
  WNDCLASSA type{};
  type.lpfnWndProc = DefWindowProcA;
  type.hInstance = GetModuleHandleA(nullptr);
  type.lpszClassName = "saver host";
  RegisterClassA(&type);
  return CreateWindowExA(0, type.lpszClassName, "saver host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 320, 260,
                         nullptr, nullptr, type.hInstance, nullptr);
}

int fail(const char* what, PROCESS_INFORMATION& saver) {
  std::printf("%s\n", what);
  TerminateProcess(saver.hProcess, 9);
  return 1;
}

int host(const std::string& saver_path, bool destroy) {
  HWND host = make_host();
  if (!host) {
    std::printf("no host window\n");
    return 1;
  }
  std::string command = "\"" + saver_path + "\" /p " + std::to_string(reinterpret_cast<UINT_PTR>(host));
  STARTUPINFOA start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION saver{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &saver)) {
    std::printf("cannot start %s\n", command.c_str());
    return 1;
  }
  Found found{saver.dwProcessId, nullptr};
  auto child_made = [&] {
    found.child = nullptr;
    EnumChildWindows(host, find_child, reinterpret_cast<LPARAM>(&found));
    return found.child != nullptr || ended(saver.hProcess);
  };
  if (!pump_until(saver.hProcess, child_made) || !found.child) return fail("no child window", saver);
  SIZE size = client_size(found.child);
  std::printf("child %ldx%ld in %ldx%ld\n", size.cx, size.cy, client_size(host).cx, client_size(host).cy);
  if (!same_size(found.child, host)) return fail("child not at the parent's size", saver);
  if (!pump_until(saver.hProcess, [&] { return !GetUpdateRect(found.child, nullptr, FALSE); }))
    return fail("child never painted", saver);
  std::printf("child painted\n");
  SetWindowPos(host, nullptr, 0, 0, 400, 330, SWP_NOMOVE | SWP_NOZORDER);
  if (!pump_until(saver.hProcess, [&] { return same_size(found.child, host) || ended(saver.hProcess); }) ||
      ended(saver.hProcess))
    return fail("child did not follow the resize", saver);
  std::printf("child followed the resize\n");
  if (destroy) DestroyWindow(host);
  else PostMessageA(found.child, WM_CLOSE, 0, 0);
  if (!pump_until(saver.hProcess, [&] { return ended(saver.hProcess); })) return fail("saver still running", saver);
  DWORD code = 0;
  GetExitCodeProcess(saver.hProcess, &code);
  std::printf("saver ended with %lu\n", code);
  if (!destroy) DestroyWindow(host);
  return code == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::string(argv[2]) != "destroy" && std::string(argv[2]) != "close")) {
    std::fprintf(stderr, "usage: saver_host SAVER.scr destroy|close\n");
    return 2;
  }
  setvbuf(stdout, nullptr, _IONBF, 0);
  return host(argv[1], std::string(argv[2]) == "destroy");
}
