// Host files through the POSIX calls: unbuffered, so every result is the device's own.
#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

bool file_opens(const char* name) {
  int fd = ::open(name, O_RDONLY);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

FileHandle file_create(const char* name) {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  return fd < 0 ? no_file : fd;
}

bool file_write(FileHandle file, const void* bytes, std::size_t count) {
  const char* next = static_cast<const char*>(bytes);
  while (count > 0) {
    ssize_t written = ::write(file, next, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    next += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool file_close(FileHandle file) { return ::close(file) == 0; }
