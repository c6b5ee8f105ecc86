#pragma once
// A poster's PNG, written beside its final name and renamed there only once it is whole, so
// that a failed, full or interrupted render never leaves a partial file under that name.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "png/png_header.h"
#include "png/png_reader.h"
#include "png/png_writer.h"

class PngFile {
 public:
  PngFile() = default;
  ~PngFile();  // a file never committed is removed
  PngFile(const PngFile&) = delete;
  PngFile& operator=(const PngFile&) = delete;

  // Creates the file beside `path`, to be deflated on `threads`; false with a message naming the path.
  bool open(const std::string& path, const PngHeader& header, std::string& error, int threads = 1);
  // One row, top to bottom: width bytes (Indexed8), 3 x width bytes (Rgb8) or 3 x width
  // 16-bit values in the host's order (Rgb16).
  bool write_row(const void* row, std::string& error);
  // Every row not yet written, made by `make` on the writer's threads.
  bool write_rows(const PngRowMaker& make, std::string& error);
  // Told how many more rows are in the file, as they go in.
  void on_rows_written(std::function<void(std::int64_t rows)> told);
  // Ends the stream, flushes it to the disk and renames it to `path`.
  bool commit(std::string& error);

 private:
  struct State;
  State* state_ = nullptr;
};
