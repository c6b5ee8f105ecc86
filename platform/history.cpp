/*
 * Turns each recorded line into a rewrite of the whole history file: history_record picks the
 * path, history_append reads the old lines through history_read, adds the new one, trims the list
 * and hands the text to PartialFile for the replacement. Errors travel up as a reason string, and
 * only history_record prints them. The one piece of shared state is the path that failed, which
 * stops later attempts on it.
 */
#include "platform/history.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/machine.h"
#include "platform/partial_file.h"

#ifndef O_BINARY
#define O_BINARY 0  // Windows alone tells text files from binary ones
#endif

namespace {

std::string given_up_on;  // the history that could not be kept, tried no more

}  // namespace

std::string default_history_path(const char* state_home, const char* home) {
  std::string base;
  if (state_home && *state_home == '/') {
    base = state_home;
  } else if (home && *home) {
    base = std::string(home) + "/.local/state";
  } else {
    return {};
  }
  return base + "/velmorix/history";
}

std::string windows_history_path(const char* local_app_data) {
  if (!local_app_data || !*local_app_data) return {};
  return std::string(local_app_data) + "\\VELMORIX\\history";
}

std::string history_path() {
  const PlatformConfig& config = machine.config;
  if (!config.history_file.empty()) return config.history_file;
#ifdef __EMSCRIPTEN__
  return {};  // the page forgets everything when it closes
#else
  if (config.headless) return {};
  return host_history_path();
#endif
}

std::string host_history_path() {
#ifdef _WIN32
  return windows_history_path(std::getenv("LOCALAPPDATA"));
#else
  return default_history_path(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
#endif
}

bool history_read(const std::string& path, std::vector<std::string>& lines, std::string& reason) {
  int fd = ::open(path.c_str(), O_RDONLY | O_BINARY);
  if (fd < 0) {
    // No file yet counts as an empty history, so that the first append can go through.
    if (errno == ENOENT) return true;
    reason = std::strerror(errno);
    return false;
  }
  std::string text;
  char buffer[65536];
  ssize_t got = 0;
  // A read broken off by a signal gives -1 with EINTR and is tried again. The loop ends with 0 at
  // the end of the file or -1 on a real error, which the return value tells apart.
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
    if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
  if (got < 0) reason = std::strerror(errno);
  ::close(fd);
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.emplace_back(text, start, end - start);
    start = end + 1;
  }
  return got == 0;
}

bool history_append(const std::string& path, const std::string& line, std::string& reason) {
  std::error_code code;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // create_directories also returns false when the folder is already there, so only `code` tells a
  // failure.
  if (!parent.empty() && !std::filesystem::create_directories(parent, code) && code) {
    reason = code.message();
    return false;
  }
  std::vector<std::string> lines;
  if (!history_read(path, lines, reason)) return false;
  lines.push_back(line);
  // With 1000 lines on file the new one makes 1001, so first is 1 and the oldest line drops out.
  const std::size_t first = lines.size() > static_cast<std::size_t>(history_lines) ? lines.size() - history_lines : 0;
  std::string text;
  for (std::size_t i = first; i < lines.size(); ++i) text += lines[i] + '\n';
  PartialFile file;
  std::string error;
  if (file.create(path, error) && file.write(text.data(), text.size(), error) && file.commit(error)) return true;
  // Searched from the end, since the path before the reason may itself contain a colon and a
  // space.
  reason = error.substr(error.rfind(": ") + 2);  // the reason alone: the caller names the file
  return false;
}

void history_record(const std::string& line) {
  const std::string path = history_path();
  if (path.empty() || path == given_up_on) return;
  std::string reason;
  if (history_append(path, line, reason)) return;
  given_up_on = path;
  std::fprintf(stderr, "velmorix: cannot keep the picture history in %s: %s\n", path.c_str(), reason.c_str());
}
