#pragma once
// The history of automatic pictures: one line each in a host file, the newest kept, so that a
// picture seen once can be made again later.
#include <string>
#include <vector>

constexpr int history_lines = 1000;  // the newest kept

// $XDG_STATE_HOME/velmorix/history (an absolute XDG_STATE_HOME only), else
// HOME/.local/state/velmorix/history; empty when neither is set. Either may be null.
std::string default_history_path(const char* state_home, const char* home);
// Windows': %LOCALAPPDATA%\VELMORIX\history; empty without LOCALAPPDATA, which may be null.
std::string windows_history_path(const char* local_app_data);
// The host's own default of the two, from its environment, for front ends with no machine.
std::string host_history_path();

// This run's history file: --history's, else in the window the default; empty keeps none.
std::string history_path();

// The lines of the file at `path`, the oldest first, blank ones left out; a file that is
// missing has none. False, with the reason, when it cannot be read.
bool history_read(const std::string& path, std::vector<std::string>& lines, std::string& reason);

// Adds `line` to the file at `path`, whose folders are made, keeping its newest history_lines
// lines. The file is replaced whole, never left half written (see PartialFile). False, with the reason, if not.
bool history_append(const std::string& path, const std::string& line, std::string& reason);

// Adds `line` to this run's history. A history that cannot be kept says so once on stderr and
// is tried no more; the pictures go on.
void history_record(const std::string& line);
