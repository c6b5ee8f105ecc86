#pragma once
// Windows' screen-saver arguments, which a copy of the program named *.scr answers, turned
// into the program's own options.
#include <string>
#include <vector>

enum class SaverAction {
  Show,       // /s: automatic pictures on the whole screen until the user moves
  Preview,    // /p HWND: automatic pictures in a child of that window
  Configure,  // /c, /c:HWND or nothing: the settings dialog
  Password,   // /a: the old systems' password change, which has nothing to do here
};

struct SaverCommand {
  SaverAction action = SaverAction::Configure;
  unsigned long window = 0;        // /p's parent, or /c's owner (0: none)
  std::vector<std::string> extra;  // the program's own -- options after the saver's
};

// Whether the program was started under a screen saver's name (its path ends in .scr).
bool named_as_saver(const std::string& program_path);
// Reads what follows the program's name; on error returns false with a one-line message.
bool parse_saver_arguments(const std::vector<std::string>& arguments, SaverCommand& command, std::string& error);
// The program's own options for a show or a preview at `speed` (as --speed takes it).
std::vector<std::string> saver_options(const SaverCommand& command, const std::string& speed);
