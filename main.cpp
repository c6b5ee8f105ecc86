#include <cstdlib>
#include <cstring>

#include "headless/headless.h"
#include "shell/program.h"
#ifdef __EMSCRIPTEN__
#include "browser/browser.h"
constexpr BackendChoice backends{make_headless_backend, make_browser_backend};
#elif defined(_WIN32)
#include <cstdio>

#include "explore/explore_command.h"
#include "render/render_command.h"
#include "saver_main.h"
#include "shell/saver_arguments.h"
#include "win32/console.h"
#include "win32/front_window.h"
#include "win32/pictures_folder.h"
#include "win32/win32.h"
constexpr BackendChoice backends{make_headless_backend, make_win32_backend};

// The atlas's window: Win32's; started from the Start menu, its posters go to Pictures too.
std::unique_ptr<HostWindow> open_explore_window(int width, int height, std::string& error) {
  if (!started_from_console()) enter_pictures_folder();
  return open_win32_window({width, height}, error);
}
#else
#include "explore/explore_command.h"
#include "render/render_command.h"
#include "window/sdl_window.h"
#include "window/window.h"
constexpr BackendChoice backends{make_headless_backend, make_window_backend};

// The atlas's window: SDL's, at the size it asks for.
std::unique_ptr<HostWindow> open_explore_window(int width, int height, std::string& error) {
  return open_sdl_window({width, height}, false, error);
}
#endif

// In the page, main has long returned to the browser once, at its first wait: only exit()
// tells the page that the program ended.
int main(int argc, char** argv) {
#if defined(_WIN32)
  attach_parent_console();
  // Before the rule that an a among the first characters means automatic mode.
  if (argc > 0 && named_as_saver(argv[0])) std::exit(saver_main(argc, argv, backends));
  if (argc > 1 && std::strcmp(argv[1], "render") == 0) return render_main({argv + 2, argv + argc});
  if (argc > 1 && std::strcmp(argv[1], "explore") == 0) return explore_main({argv + 2, argv + argc}, open_explore_window);
#elif !defined(__EMSCRIPTEN__)
  if (argc > 1 && std::strcmp(argv[1], "render") == 0) return render_main({argv + 2, argv + argc});
  if (argc > 1 && std::strcmp(argv[1], "explore") == 0) return explore_main({argv + 2, argv + argc}, open_explore_window);
#endif
  std::exit(velmorix_main(argc, argv, backends));
}
