#pragma once
// A file written whole or not at all. A plain file (or none yet) is written under a hidden
// name beside its final one and renamed there once it is whole, so that a failure, a full disk
// or a signal (see remove_partial_file_on_signals) leaves nothing behind and the old file stays
// until the new one is complete. A symlink is followed: the file it names is replaced. What is
// no plain file (a device, a FIFO, a terminal) is written straight into, and "-" is standard
// output: there is nothing to rename, and nothing is ever removed.
#include <cstddef>
#include <cstdio>
#include <string>

class PartialFile {
 public:
  PartialFile() = default;
  ~PartialFile() { discard(); }
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  // False with "cannot create PATH: reason".
  bool create(const std::string& path, std::string& error);
  // False with "cannot write PATH: reason", e.g. when the disk is full.
  bool write(const void* data, std::size_t size, std::string& error);
  // Flushes it to the disk and renames it to its final name; removed on failure.
  bool commit(std::string& error);
  void discard();  // closes and removes a file not committed

  const std::string& path() const { return path_; }
  bool in_place() const { return in_place_; }  // written straight into: no rename

 private:
  bool fail(const char* what, std::string& error);
  bool open_in_place(const std::string& target, std::string& error);
  std::FILE* file_ = nullptr;
  std::string path_, target_, temp_;
  bool in_place_ = false;
  int slot_ = -1;  // of the signal guard
};

// Whether `path` would be written straight into (an existing device, FIFO or terminal, or "-"),
// after following symlinks; such an output is never opened to probe it.
bool written_in_place(const std::string& path);

// SIGINT, SIGTERM, SIGHUP and SIGQUIT remove the hidden files being written, then end the
// program as the signal does. A signal that is ignored (as under nohup) stays ignored.
void remove_partial_file_on_signals();
