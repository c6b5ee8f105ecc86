/*
 * Reads a screen saver's arguments into a SaverCommand and translates that into the option words
 * that parse_options understands. parse_saver_arguments takes the action from the first word and a
 * window handle from the same word or the next, and keeps what follows for the program.
 * saver_options then builds the new list, relying on the handle having been checked before.
 */
#include "shell/saver_arguments.h"

#include <cctype>

namespace {

std::string lower(std::string text) {
  // tolower is undefined for negative values, which a plain char above 7Fh can have.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Windows writes window handles in decimal; they have 32 significant bits.
bool parse_handle(const std::string& text, unsigned long& handle) {
  // Ten digits suffice for 4294967295 and keep the sum below from overflowing 64 bits.
  if (text.empty() || text.size() > 10) return false;
  unsigned long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 0xFFFFFFFFull) return false;
  handle = static_cast<unsigned long>(value);
  return true;
}

bool fail(std::string& error, const std::string& message) {
  error = "velmorix: " + message;
  return false;
}

}  // namespace

// A bare .scr with nothing before it does not count; SAVER.SCR does, as case is ignored.
bool named_as_saver(const std::string& program_path) {
  return program_path.size() > 4 && lower(program_path.substr(program_path.size() - 4)) == ".scr";
}

bool parse_saver_arguments(const std::vector<std::string>& arguments, SaverCommand& command, std::string& error) {
  command = {};
  if (arguments.empty()) return true;  // what Windows means by no argument: the settings
  const std::string& first = arguments[0];
  std::string word = lower(first);
  std::size_t next = 1;
  // Accepts /p, -P and /p:1234 but not /px: a third character has to be a colon.
  if (word.size() < 2 || (word[0] != '/' && word[0] != '-') || (word.size() > 2 && word[2] != ':'))
    return fail(error, "a screen saver takes /s, /p HWND or /c, not '" + first + "'");
  switch (word[1]) {
    case 's': command.action = SaverAction::Show; break;
    case 'p': command.action = SaverAction::Preview; break;
    case 'c': command.action = SaverAction::Configure; break;
    case 'a': command.action = SaverAction::Password; break;
    default: return fail(error, "a screen saver takes /s, /p HWND or /c, not '" + first + "'");
  }
  // A preview must have a window, the settings and password actions may have one, and a show must
  // not.
  bool takes_window = command.action != SaverAction::Show;
  std::string handle;
  if (word.size() > 2) {
    // From /p:1234 this leaves 1234. A colon with nothing after it leaves the handle empty, and
    // the next word is not tried in its place.
    handle = word.substr(3);
    if (!takes_window) return fail(error, first.substr(0, 2) + " takes no window, not '" + first + "'");
  } else if (takes_window && next < arguments.size() && arguments[next].rfind("--", 0) != 0) {
    handle = arguments[next++];
  }
  if (command.action == SaverAction::Preview && handle.empty())
    return fail(error, "/p wants the window to draw in, as a decimal handle");
  if (!handle.empty() && !parse_handle(handle, command.window))
    return fail(error, first.substr(0, 2) + " wants a window handle in decimal, not '" + handle + "'");
  for (; next < arguments.size(); ++next) {
    if (arguments[next].rfind("--", 0) != 0)
      return fail(error, "after " + first + " only the program's own -- options may come, not '" + arguments[next] + "'");
    command.extra.push_back(arguments[next]);
  }
  return true;
}

std::vector<std::string> saver_options(const SaverCommand& command, const std::string& speed) {
  std::vector<std::string> options;
  if (command.action == SaverAction::Show) options.push_back("--root");  // the whole screen
  else if (command.action == SaverAction::Preview) options.push_back("--window-id=" + std::to_string(command.window));
  else return options;
  // The speed goes ahead of the extra options so that a --speed among those replaces it.
  options.push_back("--speed=" + speed);
  options.insert(options.end(), command.extra.begin(), command.extra.end());  // later ones win
  return options;
}
