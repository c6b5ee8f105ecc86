/*
 * Translates a screen saver command line into one for velmorix_main. Password and Configure end
 * here, as does a Show that saver_first_show turns down; the other Shows and Preview go on with
 * options built from the command and the stored speed. A command line that cannot be parsed gives
 * exit code 2.
 */
#include "saver_main.h"

#include <cstdio>
#include <string>
#include <vector>

#include "shell/saver_arguments.h"
#include "win32/saver_dialog.h"
#include "win32/saver_settings.h"

int saver_main(int argc, char** argv, const BackendChoice& backends) {
  SaverCommand command;
  std::string error;
  if (!parse_saver_arguments({argv + 1, argv + argc}, command, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  switch (command.action) {
    case SaverAction::Password: return 0;
    case SaverAction::Configure: return saver_settings_dialog(command.window);
    case SaverAction::Show:
      if (!saver_first_show()) return 0;  // Windows may start a second while the first runs
      break;
    case SaverAction::Preview: break;
  }
  std::vector<std::string> words{argv[0]};
  for (const std::string& option : saver_options(command, saver_speed_read())) words.push_back(option);
  // The pointers lead into the strings of words, so words must be complete first: a later
  // push_back could move them.
  std::vector<char*> options;
  for (std::string& word : words) options.push_back(word.data());
  // The closing null follows the argv convention and is not counted in the argc passed on.
  options.push_back(nullptr);
  return velmorix_main(static_cast<int>(words.size()), options.data(), backends);
}
