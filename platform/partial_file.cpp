// The hidden file beside the final name, the outputs written straight into, and the signal
// handlers that remove what is half written.
#include "platform/partial_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#define fsync _commit
#endif
#ifndef O_BINARY
#define O_BINARY 0  // Windows alone tells text files from binary ones
#endif
#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#include <stdio_ext.h>
#endif

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

#if defined(_WIN32) || defined(__EMSCRIPTEN__)
constexpr bool signals_guarded = false;  // no such signals, or no process to end
#else
constexpr bool signals_guarded = true;
const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
#endif

// The files a signal removes: plain buffers, since the handler may not allocate.
constexpr int guard_slots = 4;
enum : int { slot_free, slot_filling, slot_armed };
std::atomic<int> slot_state[guard_slots];
char slot_path[guard_slots][4096];

int guard(const std::string& temp) {
  if (temp.size() >= sizeof slot_path[0]) return -1;
  for (int i = 0; i < guard_slots; ++i) {
    int expected = slot_free;
    if (!slot_state[i].compare_exchange_strong(expected, slot_filling)) continue;
    std::memcpy(slot_path[i], temp.c_str(), temp.size() + 1);
    slot_state[i].store(slot_armed);
    return i;
  }
  return -1;
}

void unguard(int& slot) {
  if (slot >= 0) slot_state[slot].store(slot_free);
  slot = -1;
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
void remove_and_die(int signal) {
  for (int i = 0; i < guard_slots; ++i)
    if (slot_state[i].load() == slot_armed) ::unlink(slot_path[i]);
  std::signal(signal, SIG_DFL);
  std::raise(signal);  // delivered with the default action once this handler returns
}

// The ending signals wait while a file is made and guarded, so that none comes between.
struct SignalsHeld {
  sigset_t before;
  SignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : ending_signals) sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &before);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
};
#else
struct SignalsHeld {};
#endif

// The file at the end of a path's symlinks (the path itself when it names nothing yet);
// false with errno ELOOP when they go round.
bool follow_links(const std::string& path, std::string& target) {
  target = path;
#ifndef _WIN32
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    char link[4096];
    const ssize_t length = ::readlink(target.c_str(), link, sizeof link - 1);
    if (length < 0) return true;  // the open or rename says why
    std::string next(link, static_cast<std::size_t>(length));
    const std::size_t slash = target.rfind('/');
    if (next[0] != '/' && slash != std::string::npos) next = target.substr(0, slash + 1) + next;
    target = next;
  }
  errno = ELOOP;
  return false;
#else
  return true;
#endif
}

// An existing output that is no plain file or folder: written into, never replaced.
bool special_file(const std::string& target) {
  struct stat status {};
  return ::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

bool folder(const std::string& target) {
  struct stat status {};
  return ::stat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

#ifdef _WIN32
constexpr const char* separators = "/\\:";  // C:\folder\name, C:/folder/name and C:name alike
#else
constexpr const char* separators = "/";
#endif

std::string temporary_name(const std::string& path) {
  const std::size_t slash = path.find_last_of(separators);
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return dir + '.' + name + ".XXXXXX";
}

// The stream of `fd`; without one, `fd` is closed and errno says why.
std::FILE* stream_of(int fd) {
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    const int reason = errno;
    ::close(fd);
    errno = reason;
  }
  return file;
}

// A new file takes the umask's mode; a replaced one keeps its own.
bool give_mode(int fd, const std::string& target) {
#ifdef _WIN32
  (void)fd, (void)target;
  return true;
#else
  struct stat status {};
  mode_t mode = 0;
  if (::stat(target.c_str(), &status) == 0) {
    mode = status.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  return ::fchmod(fd, mode) == 0;
#endif
}

}  // namespace

bool written_in_place(const std::string& path) {
  std::string target;
  return path == "-" || (follow_links(path, target) && special_file(target));
}

void remove_partial_file_on_signals() {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
  for (int signal : ending_signals) {
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;  // as under nohup
    action = {};
    action.sa_handler = remove_and_die;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
#endif
}

bool PartialFile::fail(const char* what, std::string& error) {
  error = std::string("cannot ") + what + ' ' + path_ + ": " + std::strerror(errno);
  discard();
  return false;
}

bool PartialFile::open_in_place(const std::string& target, std::string& error) {
  in_place_ = true;
  int fd = -1;
  if (target == "-") {
    if (::isatty(STDOUT_FILENO)) {
      error = "cannot write to standard output: it is a terminal";
      return false;
    }
    fd = ::dup(STDOUT_FILENO);
  } else {
    fd = ::open(target.c_str(), O_WRONLY | O_BINARY);  // a FIFO waits here for its reader, as for any writer
  }
  if (fd < 0) return fail("create", error);
  file_ = stream_of(fd);
  if (!file_) return fail("create", error);
  return true;
}

bool PartialFile::create(const std::string& path, std::string& error) {
  discard();
  path_ = path == "-" ? "standard output" : path;
  if (path == "-") return open_in_place(path, error);
  if (!follow_links(path, target_)) return fail("create", error);
  if (special_file(target_)) return open_in_place(target_, error);
  if (folder(target_)) {
    errno = EISDIR;  // told now, not by the rename after all the work
    return fail("create", error);
  }
  in_place_ = false;
  temp_ = temporary_name(target_);
  int fd = -1, reason = 0;
  {
    [[maybe_unused]] SignalsHeld held;
    fd = ::mkstemp(temp_.data());
    reason = errno;
    if (fd >= 0 && signals_guarded) slot_ = guard(temp_);
  }
  if (fd < 0) {
    error = "cannot create " + path + ": " + std::strerror(reason);
    temp_.clear();
    return false;
  }
  file_ = stream_of(fd);
  if (!file_) return fail("create", error);
  if (!give_mode(fd, target_)) return fail("create", error);
  return true;
}

bool PartialFile::write(const void* data, std::size_t size, std::string& error) {
  if (!file_) {
    errno = EBADF;
    return fail("write", error);
  }
  if (std::fwrite(data, 1, size, file_) != size) return fail("write", error);
  return true;
}

bool PartialFile::commit(std::string& error) {
  if (!file_) {
    errno = EBADF;
    return fail("write", error);
  }
  if (std::fflush(file_) != 0) return fail("write", error);
  // A pipe, a terminal or a device may have no disk to flush to.
  if (::fsync(::fileno(file_)) != 0 && !(in_place_ && (errno == EINVAL || errno == EROFS || errno == ENOTSUP)))
    return fail("write", error);
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) return fail("write", error);
  if (!in_place_) {
    std::error_code renamed;  // std::filesystem's, which replaces a file on Windows too
    std::filesystem::rename(temp_, target_, renamed);
    if (renamed) {
      error = "cannot rename to " + path_ + ": " + renamed.message();
      discard();
      return false;
    }
  }
  unguard(slot_);
  temp_.clear();
  return true;
}

void PartialFile::discard() {
#ifndef _WIN32
  if (file_ && in_place_) __fpurge(file_);  // what is still buffered never reaches a device or a pipe
#endif
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  unguard(slot_);
}
