/*
 * Supplies the GIF tests with a decoder, an encoder harness, a reader of raw codes and pixel
 * patterns. decode_gif uses giflib, or on Windows a small decoder of its own that goes from
 * GifReader through sub_blocks to decode_lzw. encode_pixels returns bare data sub-blocks, which
 * write_test_gif wraps into a file for decode_gif and read_codes splits into single codes. It
 * works on the encoder's globals and one shared buffer, so two runs must not overlap.
 */
#include "tests/gif/gif_judge.h"

#ifndef _WIN32
#include <gif_lib.h>
#endif

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "gif/lzw.h"

#ifdef _WIN32
namespace {

// A strict decoder of one-image files, where no giflib is built for this compiler.
struct GifReader {
  std::vector<std::uint8_t> bytes;
  std::size_t at = 0;
  bool failed = false;

  // Past the end it returns 0 and sets failed for good, so a caller can read several fields and
  // check once.
  int byte() {
    if (at >= bytes.size()) {
      failed = true;
      return 0;
    }
    return bytes[at++];
  }
  int word() { return byte() | byte() << 8; }
  std::vector<std::uint8_t> sub_blocks() {
    std::vector<std::uint8_t> data;
    // A size of 0 ends the chain. In a cut file the current block fills up with zeros, then failed
    // ends the loop.
    for (int size; !failed && (size = byte()) != 0;)
      for (int i = 0; i < size; ++i) data.push_back(static_cast<std::uint8_t>(byte()));
    return data;
  }
};

// The LZW codes into pixels; false at a code that no decoder could have been sent.
bool decode_lzw(const std::vector<std::uint8_t>& data, int minimum, std::size_t count, std::vector<std::uint8_t>& pixels) {
  const int clear = 1 << minimum, end = clear + 1;
  // An entry is another entry's string plus one pixel: prefix names that entry, suffix holds the
  // pixel, and -1 ends the chain at a single pixel.
  std::vector<int> prefix(4096, -1);
  std::vector<std::uint8_t> suffix(4096), first(4096);
  for (int i = 0; i < clear; ++i) suffix[i] = first[i] = static_cast<std::uint8_t>(i);
  int width = minimum + 1, next = clear + 2, previous = -1;
  std::size_t bit = 0;
  std::vector<std::uint8_t> string;
  while (bit + width <= data.size() * 8) {
    int code = 0;
    for (int i = 0; i < width; ++i, ++bit) code |= (data[bit / 8] >> (bit % 8) & 1) << i;
    if (code == clear) {
      // Old entries stay in the arrays, but the check of code against next keeps them out of reach
      // until they are rewritten.
      width = minimum + 1, next = clear + 2, previous = -1;
      continue;
    }
    if (code == end) return pixels.size() == count;
    if (code > next || (code == next && previous < 0)) return false;
    // A code equal to next names the entry that this very step adds: the previous string plus its
    // own first pixel. With minimum 8, pixels 7 7 7 can come as 7, 258, and 258 gives 7 7.
    int from = code == next ? previous : code;
    string.clear();
    for (int c = from; c >= 0; c = prefix[c]) string.push_back(suffix[c]);
    std::reverse(string.begin(), string.end());
    if (code == next) string.push_back(string.front());
    if (previous >= 0 && next < 4096) {
      prefix[next] = previous;
      suffix[next] = string.front();
      // Entry 511 makes next 512, so the following code has 10 bits. At 4096 entries the table
      // stops growing and the width stays 12.
      if (++next == 1 << width && width < 12) ++width;
    }
    previous = code;
    pixels.insert(pixels.end(), string.begin(), string.end());
    if (pixels.size() > count) return false;
  }
  return false;  // no end code
}

}  // namespace

bool decode_gif(const std::string& path, DecodedGif& out, std::string& error) {
  GifReader r{file_bytes(path)};
  if (r.bytes.size() < 13 || std::string(r.bytes.begin(), r.bytes.begin() + 6) != "GIF87a") {
    error = "not a GIF87a file";
    return false;
  }
  r.at = 6;
  out.width = r.word(), out.height = r.word();
  int packed = r.byte();
  r.at += 2;
  out.colour_count = packed & 0x80 ? 2 << (packed & 7) : 0;
  out.colours.clear();
  for (int i = 0; i < out.colour_count * 3; ++i) out.colours.push_back(static_cast<std::uint8_t>(r.byte()));
  int images = 0;
  for (int kind; !r.failed && (kind = r.byte()) != 0x3B;) {
    if (kind == 0x21) {
      r.byte();
      r.sub_blocks();
      continue;
    }
    if (kind != 0x2C || images++ > 0) {
      error = "not one image";
      return false;
    }
    r.at += 4;
    int width = r.word(), height = r.word(), flags = r.byte();
    out.interlaced = flags & 0x40;
    int minimum = r.byte();
    std::vector<std::uint8_t> data = r.sub_blocks();
    out.pixels.clear();
    // The pixel count comes from the image's own size, while out.width and out.height are the
    // screen's.
    if (r.failed || (flags & 0x80) || minimum < 2 || minimum > 8 ||
        !decode_lzw(data, minimum, static_cast<std::size_t>(width) * height, out.pixels)) {
      error = "broken image data";
      return false;
    }
  }
  if (r.failed || images != 1 || out.colour_count == 0 || r.at != r.bytes.size()) {
    error = "not one image with a global colour table and a trailer at the end";
    return false;
  }
  return true;
}
#else
bool decode_gif(const std::string& path, DecodedGif& out, std::string& error) {
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (!gif) {
    error = GifErrorString(code);
    return false;
  }
  bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1 && gif->SColorMap;
  if (!ok) error = gif->Error ? GifErrorString(gif->Error) : "not one image with a global colour table";
  if (ok) {
    const SavedImage& image = gif->SavedImages[0];
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    out.interlaced = image.ImageDesc.Interlace;
    out.colour_count = gif->SColorMap->ColorCount;
    out.colours.clear();
    for (int i = 0; i < out.colour_count; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      out.colours.insert(out.colours.end(), {c.Red, c.Green, c.Blue});
    }
    out.pixels.assign(image.RasterBits, image.RasterBits + image.ImageDesc.Width * image.ImageDesc.Height);
  }
  // Closing frees gif and its images, so the message and the pixels are taken before this.
  DGifCloseFile(gif, &code);
  return ok;
}
#endif

namespace {
std::vector<std::uint8_t> collected;
void collect(const std::uint8_t* bytes, std::size_t count) { collected.insert(collected.end(), bytes, bytes + count); }
}  // namespace

std::vector<std::uint8_t> encode_pixels(const std::vector<std::uint8_t>& pixels) {
  collected.clear();
  if (!obtain_encoder_buffers()) return {};
  code_width = 9;
  sub_block_writer = collect;
  init_code_packer();
  reset_string_table();
  for (std::uint8_t p : pixels) encode_pixel(p);
  finish_encoding();
  release_encoder_buffers();
  return collected;
}

void write_test_gif(const std::string& path, int width, int height, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> file = {'G', 'I', 'F', '8', '7', 'a'};
  auto word = [&](int v) { file.insert(file.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); };
  word(width);
  word(height);
  // 0xF7 has the table bit set and 7 in its low three bits: 2 << 7 = 256 entries.
  file.insert(file.end(), {0xF7, 0, 0});
  for (int i = 0; i < 256; ++i) file.insert(file.end(), 3, std::uint8_t(i));
  file.push_back(0x2C);
  word(0);
  word(0);
  word(width);
  word(height);
  file.insert(file.end(), {0x00, 8});
  file.insert(file.end(), data.begin(), data.end());
  file.insert(file.end(), {0x00, 0x3B});
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}

CodeStream read_codes(const std::vector<std::uint8_t>& data) {
  CodeStream stream;
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < data.size(); i += data[i] + 1u) {
    stream.block_sizes.push_back(data[i]);
    bytes.insert(bytes.end(), data.begin() + i + 1, data.begin() + std::min(data.size(), i + 1 + data[i]));
  }
  const std::size_t total_bits = bytes.size() * 8;
  std::size_t bit = 0;
  auto read = [&](int width) {
    int value = 0;
    for (int k = 0; k < width; ++k, ++bit) value |= ((bytes[bit / 8] >> (bit % 8)) & 1) << k;
    return value;
  };
  auto width_of = [](int number) { return number <= 255 ? 9 : number <= 767 ? 10 : number <= 1791 ? 11 : 12; };
  std::vector<int> lengths(4096, 1);
  int number = 0, previous = -1;
  while (bit + width_of(number + 1) <= total_bits) {
    // The width follows from the data codes since the last clear code: the first 255 have 9 bits,
    // the 256th has 10. A clear or end code has the width that the next data code would have.
    const int width = width_of(number + 1);
    const int value = read(width);
    if (value == clear_code || value == end_code) {
      stream.codes.push_back({value, width, 0, 0});
      if (value == end_code) {
        stream.ended = true;
        while (bit < total_bits) stream.ended &= read(1) == 0;
        break;
      }
      number = 0;
      previous = -1;
      continue;
    }
    ++number;
    // A decoder's table grows by one entry per data code after the first: the previous string and one pixel.
    const int next_entry = 257 + number - 1;
    // Set before the lookup below, since a code may name the entry it completes: codes 65, 258 set
    // lengths[258] to 2, and the second is recorded with length 2.
    if (previous >= 0 && next_entry < 4096) lengths[next_entry] = lengths[previous] + 1;
    stream.codes.push_back({value, width, number, value < 4096 ? lengths[value] : 0});
    previous = value;
  }
  return stream;
}

std::vector<std::uint8_t> file_bytes(const std::string& path) {
  // A file that cannot be opened gives an empty vector, the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> stride_pixels(int count) {
  std::vector<std::uint8_t> pixels;
  // An odd stride visits all 256 indices before it repeats. The step into the next round still has
  // the old stride: stride 3 ends at 253, and 253 + 3 wraps to 0.
  for (int stride = 1; static_cast<int>(pixels.size()) < count; stride += 2)
    for (int k = 0; k < 256 && static_cast<int>(pixels.size()) < count; ++k)
      pixels.push_back(static_cast<std::uint8_t>(k * stride));
  return pixels;
}

std::vector<std::uint8_t> random_pixels(int count, std::uint32_t seed) {
  std::vector<std::uint8_t> pixels(count);
  for (std::uint8_t& p : pixels) {
    // Unsigned arithmetic wraps at 2^32, so a seed gives the same pixels everywhere; seed 3 starts
    // with 83. The low bits of such a generator repeat quickly, hence the shift.
    seed = seed * 1103515245u + 12345u;
    p = static_cast<std::uint8_t>(seed >> 16);
  }
  return pixels;
}

std::vector<std::uint8_t> run_pixels(int count, int colours, int longest_run, std::uint32_t seed) {
  std::vector<std::uint8_t> pixels;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>(seed >> 16);
  };
  while (static_cast<int>(pixels.size()) < count) {
    const int colour = next() % colours;
    // Two runs in a row can draw the same colour and join into a longer one; the resize below cuts
    // the last run to fit.
    pixels.insert(pixels.end(), 1 + next() % longest_run, static_cast<std::uint8_t>(colour));
  }
  pixels.resize(count);
  return pixels;
}
