#pragma once
// A file written under a hidden name beside its final one and renamed there once it is whole:
// a failure, a full disk or Ctrl+C (see remove_partial_file_on_signals) leaves nothing behind.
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

 private:
  bool fail(const char* what, std::string& error);
  std::FILE* file_ = nullptr;
  std::string path_, temp_;
  int slot_ = -1;  // of the signal guard
};
