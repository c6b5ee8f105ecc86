#pragma once
// A PNG written on all cores into a byte sink: its rows cut into strips of a height that
// depends on the row's size alone, each strip filtered and deflated on its own (png/zlib_strips.h),
// so that the file's bytes are the same for any number of threads.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "png/png_header.h"
#include "png/zlib_strips.h"

// Takes the file's bytes in order; false when it cannot (it keeps its own reason).
using PngSink = std::function<bool(const void* data, std::size_t size)>;
// Fills `out` with row `row` (png_row_bytes of it), from any thread.
using PngRowMaker = std::function<void(int row, void* out)>;

class PngWriter {
 public:
  PngWriter() = default;
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // The signature and the chunks before the pixels. False when the sink refuses, or (with
  // error()) when the header cannot be written.
  bool start(const PngHeader& header, int threads, PngSink sink);
  bool write_row(const void* row);         // the next row, from the caller's thread
  bool write_rows(const PngRowMaker& make);  // every row not yet written, made on the workers
  bool finish();                           // the last pixels and IEND; all rows must be written
  // Told, on the caller's thread, how many more rows have gone into the sink.
  void on_rows_written(std::function<void(std::int64_t rows)> told) { rows_written_ = std::move(told); }
  // The writer's own reason for a failure; empty when the sink failed.
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& why);
  bool queue_strip();
  bool write_chunk(const char type[4], const std::uint8_t* data, std::size_t size);

  PngHeader header_;
  PngSink sink_;
  std::size_t row_bytes_ = 0;
  int strip_rows_ = 1, next_row_ = 0, rows_in_sink_ = 0;
  std::function<void(std::int64_t)> rows_written_;
  std::vector<std::uint8_t> strip_, previous_;  // rows of the strip being filled, big-endian; the row above it
  std::string error_;
  bool failed_ = true;
  std::unique_ptr<ZlibStrips> strips_;  // last: its workers stop before the rest goes
};

// The rows of one strip of this header, and the bytes the writer holds at most on `threads`.
int png_strip_rows(const PngHeader& header);
std::size_t png_writer_memory(const PngHeader& header, int threads);
