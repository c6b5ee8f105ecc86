#pragma once
// A poster's PNG, written beside its final name and renamed there only once it is whole, so
// that a failed, full or interrupted render never leaves a partial file under that name.
#include <cstdint>
#include <cstdio>
#include <string>

enum class PngKind { Indexed8, Rgb8, Rgb16 };

struct PngHeader {
  int width = 0, height = 0;
  PngKind kind = PngKind::Indexed8;
  std::uint8_t palette[256][3] = {};  // 8-bit components; Indexed8 only
  std::string parameters;             // one line of options, kept in an iTXt chunk "velmorix" unless empty
};

class PngFile {
 public:
  PngFile() = default;
  ~PngFile();  // a file never committed is removed
  PngFile(const PngFile&) = delete;
  PngFile& operator=(const PngFile&) = delete;

  // Creates the file beside `path`; false with a message naming the path.
  bool open(const std::string& path, const PngHeader& header, std::string& error);
  // One row, top to bottom: width bytes (Indexed8), 3 x width bytes (Rgb8) or 3 x width
  // 16-bit values in the host's order (Rgb16).
  bool write_row(const void* row, std::string& error);
  // Ends the stream, flushes it to the disk and renames it to `path`.
  bool commit(std::string& error);

 private:
  struct State;
  State* state_ = nullptr;
};

// The iTXt "velmorix" text of a PNG; false with a message when the file cannot be read or
// holds none.
bool read_png_parameters(const std::string& path, std::string& parameters, std::string& error);

// Reads a PNG written by PngFile row by row: the header, then each row into `row`.
class PngReader {
 public:
  PngReader() = default;
  ~PngReader();
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  bool open(const std::string& path, PngHeader& header, std::string& error);
  bool read_row(void* row, std::string& error);

 private:
  struct State;
  State* state_ = nullptr;
};
