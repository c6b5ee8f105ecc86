// Host files through the POSIX calls: unbuffered, so every result is the device's own.
#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "platform/backend.h"

#ifndef O_BINARY
#define O_BINARY 0  // every file is binary but on Windows, whose C library would add a CR before each LF
#endif

namespace {
struct Created {
  std::string name;
  bool failed = false;  // a write fell short
};
std::map<FileHandle, Created> created;  // the files being written
}  // namespace

bool file_opens(const char* name) {
  int fd = ::open(name, O_RDONLY | O_BINARY);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

FileHandle file_create(const char* name) {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_BINARY, 0666);
  if (fd < 0) return no_file;
  created[fd] = {name};
  return fd;
}

bool file_write(FileHandle file, const void* bytes, std::size_t count) {
  const char* next = static_cast<const char*>(bytes);
  while (count > 0) {
    ssize_t written = ::write(file, next, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (auto entry = created.find(file); entry != created.end()) entry->second.failed = true;
      return false;
    }
    next += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool file_close(FileHandle file) {
  Created done;
  if (auto entry = created.find(file); entry != created.end()) {
    done = entry->second;
    created.erase(entry);
  }
  bool ok = ::close(file) == 0;
  if (ok && !done.failed && !done.name.empty() && backend) backend->file_written(done.name);  // e.g. offered as a download
  return ok;
}
