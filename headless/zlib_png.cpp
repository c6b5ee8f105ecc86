// PNG's chunks by hand: IHDR, PLTE, one IDAT of unfiltered rows, IEND.
#include "headless/zlib_png.h"

#include <zlib.h>

namespace {

// Builds a complete indexed PNG in memory, with zlib supplying the checksums and the compression.
// Each part after the signature goes through chunk, and numbers are written high byte first, as
// PNG requires. The caller must supply at least width x height indices, since the rows are copied
// without a check, and writes the result to a file itself.
void put_u32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void chunk(std::string& out, const char type[4], const std::string& data) {
  // The length counts the data alone, but the checksum covers the type as well; IEND thus has
  // length 0 and a checksum over its four letters.
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  put_u32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                static_cast<uInt>(body.size()))));
}

}  // namespace

std::string indexed_png(int width, int height, const std::vector<std::uint8_t>& indices,
                        const std::uint8_t palette[256][3]) {
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  put_u32(header, static_cast<std::uint32_t>(width));
  put_u32(header, static_cast<std::uint32_t>(height));
  // The explicit 5 is needed because the string would otherwise end at its first zero byte, after
  // two.
  header += std::string("\x08\x03\x00\x00\x00", 5);  // 8 bits, palette, deflate, filters, no interlace
  chunk(out, "IHDR", header);
  chunk(out, "PLTE", std::string(reinterpret_cast<const char*>(palette), 256 * 3));
  std::string rows;
  // One extra byte per row holds the filter type: 640 x 480 needs 641 x 480 = 307680 bytes.
  rows.reserve(static_cast<std::size_t>(width + 1) * height);
  for (int y = 0; y < height; ++y) {
    rows += '\0';  // filter type None
    rows.append(reinterpret_cast<const char*>(indices.data()) + static_cast<std::size_t>(y) * width, width);
  }
  // This starts as the worst-case size, and compress2 replaces it with the real one, to which the
  // buffer is then cut.
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(rows.data()),
                static_cast<uLong>(rows.size()), Z_BEST_SPEED) != Z_OK)
    return {};
  packed.resize(packed_size);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", "");
  return out;
}
