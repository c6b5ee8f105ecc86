#include "platform/history.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#define fsync _commit
#endif
#ifndef O_BINARY
#define O_BINARY 0  // Windows alone tells text files from binary ones
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>

#include "platform/machine.h"

namespace {

std::string given_up_on;  // the history that could not be kept, tried no more

// Reads the lines there are; a file that is missing has none.
bool read_lines(const std::string& path, std::deque<std::string>& lines, std::string& reason) {
  int fd = ::open(path.c_str(), O_RDONLY | O_BINARY);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    reason = std::strerror(errno);
    return false;
  }
  std::string text;
  char buffer[65536];
  ssize_t got = 0;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
    if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
  if (got < 0) reason = std::strerror(errno);
  ::close(fd);
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(text, start, end - start);
    start = end + 1;
  }
  return got == 0;
}

bool write_all(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Writes `text` beside `path` and renames it over, so that a crash leaves the old file or the new.
bool replace_file(const std::string& path, const std::string& text, std::string& reason) {
  std::string temporary = path + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  bool ok = write_all(fd, text) && ::fsync(fd) == 0;
  if (!ok) reason = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    reason = std::strerror(errno);
    ok = false;
  }
  std::error_code renamed;  // Windows' own rename() will not replace a file
  if (ok) std::filesystem::rename(temporary, path, renamed);
  if (ok && renamed) {
    reason = renamed.message();
    ok = false;
  }
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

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
#ifdef _WIN32
  return windows_history_path(std::getenv("LOCALAPPDATA"));
#else
  return default_history_path(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
#endif
#endif
}

bool history_append(const std::string& path, const std::string& line, std::string& reason) {
  std::error_code code;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty() && !std::filesystem::create_directories(parent, code) && code) {
    reason = code.message();
    return false;
  }
  std::deque<std::string> lines;
  if (!read_lines(path, lines, reason)) return false;
  lines.push_back(line);
  while (lines.size() > static_cast<std::size_t>(history_lines)) lines.pop_front();
  std::string text;
  for (const std::string& kept : lines) text += kept + '\n';
  return replace_file(path, text, reason);
}

void history_record(const std::string& line) {
  const std::string path = history_path();
  if (path.empty() || path == given_up_on) return;
  std::string reason;
  if (history_append(path, line, reason)) return;
  given_up_on = path;
  std::fprintf(stderr, "velmorix: cannot keep the picture history in %s: %s\n", path.c_str(), reason.c_str());
}
