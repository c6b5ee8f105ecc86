// The Windows back end, on the program's side.
#include <cstdio>

#include "platform/backend.h"
#include "platform/program.h"
#include "win32/win32.h"

std::unique_ptr<Backend> make_win32_backend() {
  std::fprintf(stderr, "velmorix: cannot open a window (not yet); use --headless to run without one\n");
  program_exit(2);
}
