#include "win32/console.h"

#include <windows.h>

#include <cstdio>

namespace {

bool from_console = true;

// A handle that the starter gave (a file, a pipe, NUL), not a console this process lacks.
bool redirected(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  DWORD type = GetFileType(handle), mode = 0;
  if (type == FILE_TYPE_UNKNOWN) return false;
  return type != FILE_TYPE_CHAR || !GetConsoleMode(handle, &mode);
}

}  // namespace

void attach_parent_console() {
  const bool out = redirected(STD_OUTPUT_HANDLE), err = redirected(STD_ERROR_HANDLE);
  from_console = out || err;
  if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  from_console = true;
  // The C library's streams were set up at start from the handles there were then.
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!err && std::freopen("CONOUT$", "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

bool started_from_console() { return from_console; }
