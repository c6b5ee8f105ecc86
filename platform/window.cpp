// Placeholder until the SDL window lands.
#include <cstdio>

#include "platform/backend.h"
#include "platform/program.h"

std::unique_ptr<Backend> make_window_backend() {
  std::fprintf(stderr, "velmorix: no window back end; try --headless\n");
  program_exit(2);
}
