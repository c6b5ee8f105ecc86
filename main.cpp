#include <cstdlib>

#include "headless/headless.h"
#include "shell/program.h"
#ifdef __EMSCRIPTEN__
#include "browser/browser.h"
constexpr BackendChoice backends{make_headless_backend, make_browser_backend};
#else
#include "window/window.h"
constexpr BackendChoice backends{make_headless_backend, make_window_backend};
#endif

// In the page, main has long returned to the browser once, at its first wait: only exit()
// tells the page that the program ended.
int main(int argc, char** argv) { std::exit(velmorix_main(argc, argv, backends)); }
