#include "platform/headless.h"
#include "shell/program.h"
#ifdef __EMSCRIPTEN__
#include "browser/browser.h"
constexpr BackendChoice backends{make_headless_backend, make_browser_backend};
#else
#include "platform/window.h"
constexpr BackendChoice backends{make_headless_backend, make_window_backend};
#endif

int main(int argc, char** argv) { return velmorix_main(argc, argv, backends); }
