// The hidden file beside the final name, and the signal handlers that remove it.
#include "render/partial_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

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

mode_t file_mode() {
  // umask can be read only by setting it, so it is put back at once. With a mask of 027 the mode
  // is 0640; mkstemp alone would leave 0600.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string temporary_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // out/a.png gives out/.a.png.XXXXXX: the same directory, so that the rename stays within one
  // file system.
  return dir + '.' + name + ".XXXXXX";
}

}  // namespace

void remove_partial_file_on_signals() {
  for (int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;  // as under nohup
    action = {};
    action.sa_handler = remove_and_die;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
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
  // Ctrl+C and SIGTERM wait until the file is made and guarded, so that none comes between.
  sigset_t ending, before;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  const int fd = ::mkstemp(temp_.data());
  const int reason = errno;
  if (fd >= 0) slot_ = guard(temp_);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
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
  if (::fchmod(fd, file_mode()) != 0) return fail("create", error);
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
  // The data goes to the disk before the rename, so that the final name does not come to stand for
  // a file half written.
  if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) return fail("write", error);
  std::FILE* file = file_;
  // fclose ends the stream even when it fails, so discard must not see it again.
  file_ = nullptr;
  if (std::fclose(file) != 0) return fail("write", error);
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) return fail("rename to", error);
  // Unguarded after the rename: a signal in between unlinks a name that is already gone.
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
