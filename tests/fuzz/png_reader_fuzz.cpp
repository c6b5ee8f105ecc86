// Any bytes as a PNG file for the posters' reader (--from, --merge): it reads them or refuses
// them with a message, and never reads or writes out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "png/png_reader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool in_own_directory = (work_in_own_directory("png-reader"), true);
  (void)in_own_directory;
  const std::string path = "input.png";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) fuzz_fault("cannot write the input's file");
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  PngReader reader;
  PngHeader header;
  std::string error;
  if (!reader.open(path, header, error)) {
    if (error.empty()) fuzz_fault("a refusal without a message");
    return 0;
  }
  std::vector<std::uint8_t> row(png_row_bytes(header));
  for (int y = 0; y < header.height; ++y)
    if (!reader.read_row(row.data(), error)) {
      if (error.empty()) fuzz_fault("a refusal without a message");
      break;
    }
  return 0;
}
