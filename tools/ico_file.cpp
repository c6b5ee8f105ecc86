/*
 * Packs square RGBA images into one Windows icon, built in memory by appending bytes to strings.
 * Every image is encoded before the directory is written, because each directory entry gives its
 * body's length and offset. Numbers are split by shifts, so the host's byte order does not matter:
 * low byte first for the icon and bitmaps, high byte first inside a PNG. An empty PNG body means
 * zlib failed, and makes the whole result empty.
 */
#include "tools/ico_file.h"

#include <zlib.h>

namespace {

void put16(std::string& out, unsigned v) { out += {char(v & 0xFF), char(v >> 8 & 0xFF)}; }
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void put32_big(std::string& out, std::uint32_t v) {
  out += {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
}

// The length counts the data alone, but the CRC covers the type's four letters too, so they are
// joined first.
void chunk(std::string& out, const char* type, const std::string& data) {
  put32_big(out, static_cast<std::uint32_t>(data.size()));
  std::string typed = std::string(type, 4) + data;
  out += typed;
  put32_big(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                  static_cast<uInt>(typed.size()))));
}

// An 8-bit RGBA PNG, every row unfiltered.
std::string png(const IconImage& image) {
  std::string rows;
  for (int y = 0; y < image.size; ++y) {
    rows += '\0';
    rows.append(reinterpret_cast<const char*>(&image.rgba[y * image.size * 4]), image.size * 4);
  }
  // packed_size goes in as the room available and comes back as the bytes used, hence the resize
  // afterwards.
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(rows.data()),
                static_cast<uLong>(rows.size()), 9) != Z_OK)
    return {};
  packed.resize(packed_size);
  std::string header;
  put32_big(header, image.size);
  put32_big(header, image.size);
  header += {8, 6, 0, 0, 0};  // 8 bits, RGBA, deflate, no filter choice, not interlaced
  std::string out = "\x89PNG\r\n\x1A\n";
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", "");
  return out;
}

// A bottom-up 32-bit BGRA bitmap of twice the height, as icons have, with its AND mask.
std::string bitmap(const IconImage& image) {
  // Mask rows hold one bit a pixel, padded to 4 bytes: 48 pixels take (48 + 31) / 32 * 4 = 8
  // bytes.
  const int n = image.size, mask_row = (n + 31) / 32 * 4;
  std::string out;
  put32(out, 40);
  put32(out, n);
  put32(out, 2 * n);
  put16(out, 1);
  put16(out, 32);
  for (int i = 0; i < 6; ++i) put32(out, i == 1 ? n * n * 4 + mask_row * n : 0);
  for (int y = n - 1; y >= 0; --y)
    for (int x = 0; x < n; ++x) {
      const std::uint8_t* p = &image.rgba[(y * n + x) * 4];
      out += {char(p[2]), char(p[1]), char(p[0]), char(p[3])};
    }
  for (int y = n - 1; y >= 0; --y) {
    std::string row(mask_row, '\0');
    // A set bit marks a fully transparent pixel, the leftmost in the high bit: x = 10 sets 0x20 in
    // byte 1.
    for (int x = 0; x < n; ++x)
      if (image.rgba[(y * n + x) * 4 + 3] == 0) row[x / 8] = static_cast<char>(row[x / 8] | 0x80 >> (x % 8));
    out += row;
  }
  return out;
}

}  // namespace

std::string ico_file(const std::vector<IconImage>& images) {
  std::vector<std::string> bodies;
  for (const IconImage& image : images) {
    bodies.push_back(image.size >= 256 ? png(image) : bitmap(image));
    if (bodies.back().empty()) return {};
  }
  std::string out;
  put16(out, 0);
  put16(out, 1);  // an icon
  put16(out, static_cast<unsigned>(images.size()));
  // Bodies follow the 6-byte header and the 16-byte entries, so four images put the first at 70.
  // They must be appended in entry order.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int size = images[i].size;
    out += {char(size >= 256 ? 0 : size), char(size >= 256 ? 0 : size), 0, 0};  // 0 stands for 256
    put16(out, 1);
    put16(out, 32);
    put32(out, static_cast<std::uint32_t>(bodies[i].size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(bodies[i].size());
  }
  for (const std::string& body : bodies) out += body;
  return out;
}
