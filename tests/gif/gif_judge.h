#pragma once
// Judges of saved files and encoder output: giflib's decoder and a reader of the raw codes.
#include <cstdint>
#include <string>
#include <vector>

struct DecodedGif {
  int width = 0, height = 0;
  int colour_count = 0;           // entries of the global colour table
  std::vector<std::uint8_t> colours;  // 3 bytes per entry
  std::vector<std::uint8_t> pixels;
  bool interlaced = false;
};
// DGifOpenFileName and DGifSlurp; false with a message when giflib refuses the file.
bool decode_gif(const std::string& path, DecodedGif& gif, std::string& error);

// The encoder run over `pixels` into memory: the image data sub-blocks, nothing around them.
std::vector<std::uint8_t> encode_pixels(const std::vector<std::uint8_t>& pixels);
// A complete file around encoder output, with a grey colour table.
void write_test_gif(const std::string& path, int width, int height, const std::vector<std::uint8_t>& data);

// One code as a decoder reads it, widths by the decoder's rule.
struct Code {
  int value;
  int width;
  int number;  // data codes counted from 1 after each clear code; 0 for the clear and end codes
  int length;  // pixels a data code stands for
};
struct CodeStream {
  std::vector<int> block_sizes;   // the data bytes of each sub-block
  std::vector<Code> codes;        // up to and including the end code
  bool ended = false;             // an end code was read, and only zero bits follow it
};
CodeStream read_codes(const std::vector<std::uint8_t>& data);

std::vector<std::uint8_t> file_bytes(const std::string& path);

// Odd strides over all 256 indices: no two neighbours repeat, so every pixel gives one data code.
std::vector<std::uint8_t> stride_pixels(int count);
std::vector<std::uint8_t> random_pixels(int count, std::uint32_t seed);
// Runs of 1 to `longest_run` pixels, each of one of the first `colours` indices.
std::vector<std::uint8_t> run_pixels(int count, int colours, int longest_run, std::uint32_t seed);
