// The hidden file beside the final name, and the signal handlers that remove it.
#include "render/partial_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>  // _commit, Windows' fsync
#else
#include <pthread.h>
#include <signal.h>
#endif

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "render/png_file.h"

namespace {

// The files a signal removes: plain buffers, since the handler may not allocate.
constexpr int guard_slots = 4;
// A slot goes from free to filling to armed and back to free; the handler skips one still filling,
// whose path may be half copied.
enum : int { slot_free, slot_filling, slot_armed };
std::atomic<int> slot_state[guard_slots];
char slot_path[guard_slots][4096];

// Returns the slot taken, or -1 when the path is too long or no slot is free; the file is then
// written without a guard.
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

// Sets the slot to -1, so a second call does nothing.
void unguard(int& slot) {
  if (slot >= 0) slot_state[slot].store(slot_free);
  slot = -1;
}

void remove_and_die(int signal) {
  for (int i = 0; i < guard_slots; ++i)
    if (slot_state[i].load() == slot_armed) ::unlink(slot_path[i]);
  std::signal(signal, SIG_DFL);
  std::raise(signal);  // delivered with the default action once this handler returns
}

#ifdef _WIN32
int flush_to_disk(int fd) { return ::_commit(fd); }
bool give_mode(int) { return true; }  // Windows keeps no such bits
// Windows has no masks of signals: Ctrl+C may come between making the file and guarding it.
struct SignalsHeld {};
#else
int flush_to_disk(int fd) { return ::fsync(fd); }
bool give_mode(int fd) {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return ::fchmod(fd, 0666 & ~mask) == 0;
}
// Ctrl+C and SIGTERM wait while a file is made and guarded, so that none comes between.
struct SignalsHeld {
  sigset_t before;
  SignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &ending, &before);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
};
#endif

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

}  // namespace

void remove_partial_file_on_signals() {
#ifdef _WIN32
  for (int signal : {SIGINT, SIGTERM}) std::signal(signal, remove_and_die);
#else
  for (int signal : {SIGINT, SIGTERM}) {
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
  // errno is read before discard, whose calls may change it.
  error = std::string("cannot ") + what + ' ' + path_ + ": " + std::strerror(errno);
  discard();
  return false;
}

bool PartialFile::create(const std::string& path, std::string& error) {
  discard();
  path_ = path;
  temp_ = temporary_name(path);
  int fd = -1, reason = 0;
  {
    [[maybe_unused]] SignalsHeld held;
    fd = ::mkstemp(temp_.data());
    reason = errno;
    if (fd >= 0) slot_ = guard(temp_);
  }
  if (fd < 0) {
    error = "cannot create " + path + ": " + std::strerror(reason);
    temp_.clear();
    return false;
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return fail("create", error);
  }
  if (!give_mode(fd)) return fail("create", error);
  return true;
}

bool PartialFile::write(const void* data, std::size_t size, std::string& error) {
  if (!file_) {
    errno = EBADF;
    return fail("write", error);
  }
  // fwrite buffers, so a full disk may show only in commit.
  if (std::fwrite(data, 1, size, file_) != size) return fail("write", error);
  return true;
}

bool PartialFile::commit(std::string& error) {
  if (!file_) {
    errno = EBADF;
    return fail("write", error);
  }
  if (std::fflush(file_) != 0 || flush_to_disk(::fileno(file_)) != 0) return fail("write", error);
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) return fail("write", error);
  std::error_code renamed;  // std::filesystem's, which replaces a file on Windows too
  std::filesystem::rename(temp_, path_, renamed);
  if (renamed) {
    error = "cannot rename to " + path_ + ": " + renamed.message();
    discard();
    return false;
  }
  unguard(slot_);
  temp_.clear();
  return true;
}

void PartialFile::discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  // Unlinked before the slot is freed, so a signal in between still finds the file guarded.
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  unguard(slot_);
}
