#pragma once
// Reading a PNG of 8-bit indices, 8-bit RGB or 16-bit RGB, not interlaced, through zlib alone:
// its header and its velmorix line, then its rows one by one.
#include <memory>
#include <string>

#include "png/png_header.h"

// The "velmorix" text of a PNG (iTXt, or else tEXt); false with a message when the file cannot
// be read or holds none.
bool read_png_parameters(const std::string& path, std::string& parameters, std::string& error);

class PngReader {
 public:
  PngReader();
  ~PngReader();
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  // Up to the pixels; false with a message. `header.software` stays empty.
  bool open(const std::string& path, PngHeader& header, std::string& error);
  // The next row, in the layout png_row_bytes gives (16-bit samples in the host's order).
  bool read_row(void* row, std::string& error);

  struct State;

 private:
  std::unique_ptr<State> state_;
};
