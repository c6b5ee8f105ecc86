// Chunks read and checked one by one; the pixels inflated across the IDAT chunks and unfiltered.
#include "png/png_reader.h"

#include <zlib.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "png/filters.h"

namespace {

// Also the limit for width and height, so both fit an int.
constexpr std::uint32_t largest_chunk = 0x7FFFFFFF;
constexpr std::uint32_t largest_text = 1 << 20;
constexpr std::size_t longest_row = std::size_t{1} << 28;  // far beyond a poster's (2^20 x 6 bytes)

std::uint32_t get_u32(const std::uint8_t* in) {
  return std::uint32_t{in[0]} << 24 | std::uint32_t{in[1]} << 16 | std::uint32_t{in[2]} << 8 | in[3];
}

// The distance in bytes from a component to the same one in the pixel to its left, as the filters
// need it.
int pixel_bytes(PngKind kind) { return kind == PngKind::Indexed8 ? 1 : kind == PngKind::Rgb8 ? 3 : 6; }

}  // namespace

// Everything one open file needs between calls. The chunk fields follow the file position:
// next_chunk sets them, data moves them on and end_chunk settles them. The zlib stream and its
// input buffer live here too, because input left over from one row starts the next.
struct PngReader::State {
  std::string path, error;
  std::FILE* file = nullptr;
  std::uint32_t left = 0;  // bytes of the current chunk's data not yet read
  std::uint32_t crc = 0;   // of its type and the data read
  char type[5] = {};
  PngHeader header;
  bool has_header = false, itxt = false, failed = false;
  std::vector<std::uint8_t> row, previous;
  std::size_t row_bytes = 0;
  int rows_read = 0;
  z_stream z{};
  bool inflating = false;
  std::uint8_t in[1 << 16];

  // inflating is set only once inflateInit has succeeded, so a half-opened file closes cleanly
  // too.
  ~State() {
    if (inflating) inflateEnd(&z);
    if (file) std::fclose(file);
  }

  // Always false, so that a caller can record the message and fail in one return statement.
  bool bad(const std::string& why) {
    error = "cannot read " + path + ": " + why;
    return false;
  }

  bool read(void* out, std::size_t size) {
    if (std::fread(out, 1, size, file) == size) return true;
    return bad(std::ferror(file) ? std::strerror(errno) : "it is truncated");
  }

  // Up to `size` bytes of the current chunk's data.
  bool data(std::uint8_t* out, std::uint32_t size) {
    // size must not exceed left, or the unsigned count would wrap; the callers check or clamp it
    // first.
    if (!read(out, size)) return false;
    crc = static_cast<std::uint32_t>(crc32(crc, out, size));
    left -= size;
    return true;
  }

  // Reads whatever the handler left unread, since the CRC covers all the data. A handler may
  // therefore ignore a chunk simply by returning.
  bool end_chunk() {
    while (left > 0) {
      std::uint8_t skip[4096];
      if (!data(skip, left < sizeof skip ? left : static_cast<std::uint32_t>(sizeof skip))) return false;
    }
    std::uint8_t stored[4];
    if (!read(stored, 4)) return false;
    return get_u32(stored) == crc || bad(std::string("the CRC of its ") + type + " chunk is wrong");
  }

  bool next_chunk() {
    std::uint8_t head[8];
    if (!read(head, 8)) return false;
    left = get_u32(head);
    std::memcpy(type, head + 4, 4);
    // The CRC covers the type but not the length. The fifth byte of type stays zero, which keeps
    // it a string for strcmp.
    crc = static_cast<std::uint32_t>(crc32(0, head + 4, 4));
    return left <= largest_chunk || bad("a chunk is too long");
  }

  bool chunk_text(std::string& out) {
    // Leaves out empty, in which read_text finds no key, and end_chunk then passes over the data.
    if (left > largest_text) return true;  // no line of ours: skipped
    out.resize(left);
    return data(reinterpret_cast<std::uint8_t*>(out.data()), left);
  }

  bool read_header_chunk();
  bool read_text(bool international);
  bool read_until_pixels();
  bool inflate_row();
};

bool PngReader::State::read_header_chunk() {
  std::uint8_t d[13];
  if (std::strcmp(type, "IHDR") != 0 || left != 13) return bad("it has no sound header");
  if (!data(d, 13)) return false;
  const std::uint32_t width = get_u32(d), height = get_u32(d + 4);
  const int depth = d[8], colour = d[9];
  PngKind kind;
  if (colour == 3 && depth == 8) kind = PngKind::Indexed8;
  else if (colour == 2 && depth == 8) kind = PngKind::Rgb8;
  else if (colour == 2 && depth == 16) kind = PngKind::Rgb16;
  else return bad("it is not an indexed or RGB PNG of 8 or 16 bits");
  if (width < 1 || height < 1 || width > largest_chunk || height > largest_chunk || d[10] != 0 || d[11] != 0)
    return bad("it has no sound header");
  if (d[12] != 0) return bad("it is interlaced");
  header.width = static_cast<int>(width);
  header.height = static_cast<int>(height);
  header.kind = kind;
  has_header = true;
  return true;
}

// A text chunk whose key is "velmorix": iTXt before tEXt.
bool PngReader::State::read_text(bool international) {
  std::string text;
  if (!chunk_text(text)) return false;
  const std::size_t key_end = text.find('\0');
  if (key_end == std::string::npos || text.compare(0, key_end, "velmorix") != 0) return true;
  if (!international) {
    // A tEXt never replaces the text of an iTXt, whichever comes first in the file.
    if (!itxt) header.parameters = text.substr(key_end + 1);
    return true;
  }
  // key, NUL, compression flag, method, language, NUL, translated key, NUL, text
  std::size_t at = key_end + 3;
  // For the key "velmorix" key_end is 8: the flag is byte 9, the method byte 10, and the language
  // starts at 11.
  if (at > text.size() || text[key_end + 1] != 0) return true;  // compressed: not ours
  // Steps past the language and the translated key, either of which may be empty: with both empty,
  // at goes from 11 to 12 to 13, where the text starts.
  for (int field = 0; field < 2 && at != std::string::npos; ++field) {
    at = text.find('\0', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return true;
  header.parameters = text.substr(at);
  itxt = true;
  return true;
}

bool PngReader::State::read_until_pixels() {
  std::uint8_t signature[8];
  static const std::uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::fread(signature, 1, 8, file) != 8 || std::memcmp(signature, png_signature, 8) != 0) {
    error = path + " is not a PNG";
    return false;
  }
  if (!next_chunk() || !read_header_chunk() || !end_chunk()) return false;
  for (;;) {
    if (!next_chunk()) return false;
    // Returns with the chunk's head read and its data untouched, which is where inflate_row takes
    // over.
    if (std::strcmp(type, "IDAT") == 0) return true;
    bool read = true;
    if (std::strcmp(type, "PLTE") == 0) {
      // 768 bytes are 256 entries of three, exactly what header.palette holds; a shorter palette
      // leaves the remaining entries zero.
      if (left % 3 != 0 || left > 768) return bad("its palette is damaged");
      read = data(&header.palette[0][0], left);
    } else if (std::strcmp(type, "pHYs") == 0 && left == 9) {
      std::uint8_t d[9];
      read = data(d, 9);
      // An inch is 0.0254 m: 11811 pixels a metre give 299.9994, which rounds to 300.
      if (read && d[8] == 1 && get_u32(d) == get_u32(d + 4))  // square pixels, a metre the unit
        header.dpi = static_cast<int>(get_u32(d) * 0.0254 + 0.5);
    } else if (std::strcmp(type, "iTXt") == 0 || std::strcmp(type, "tEXt") == 0) {
      read = read_text(type[0] == 'i');
    } else if (std::strcmp(type, "IEND") == 0) {
      return bad("it has no pixels");
    } else if (!(type[0] & 0x20)) {
      // A capital first letter marks a chunk that a reader must understand; unknown ones with a
      // small letter fall through and are skipped.
      return bad(std::string("it has a critical chunk ") + type + " that this reader does not know");
    }
    if (!read || !end_chunk()) return false;
  }
}

// The next filtered row into `row`, inflated from as many IDAT chunks as it takes.
bool PngReader::State::inflate_row() {
  z.next_out = row.data();
  z.avail_out = static_cast<uInt>(row.size());
  while (z.avail_out > 0) {
    if (z.avail_in == 0) {
      // A loop, because an IDAT chunk may be empty. Each finished chunk has its CRC checked before
      // the next is opened.
      while (left == 0) {
        if (!end_chunk() || !next_chunk()) return false;
        if (std::strcmp(type, "IDAT") != 0) return bad("its pixels end early");
      }
      const std::uint32_t n = left < sizeof in ? left : static_cast<std::uint32_t>(sizeof in);
      if (!data(in, n)) return false;
      z.next_in = in;
      z.avail_in = n;
    }
    const int status = inflate(&z, Z_NO_FLUSH);
    // The stream may end exactly with this row's last byte; only an end that leaves the row
    // unfilled is an error.
    if (status == Z_STREAM_END && z.avail_out > 0) return bad("its pixels end early");
    // Z_BUF_ERROR only means that no progress was possible, so the loop goes on to fetch more
    // input.
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return bad("its pixels are damaged");
  }
  return true;
}

PngReader::PngReader() = default;
PngReader::~PngReader() = default;

bool PngReader::open(const std::string& path, PngHeader& header, std::string& error) {
  state_ = std::make_unique<State>();
  State& s = *state_;
  // Holds until the very end of open, so that read_row after a failed open repeats the stored
  // error instead of touching an unready stream.
  s.failed = true;
  s.path = path;
  s.file = std::fopen(path.c_str(), "rb");
  if (!s.file) {
    error = s.error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!s.read_until_pixels()) {
    error = s.error;
    return false;
  }
  s.row_bytes = png_row_bytes(s.header);
  if (s.row_bytes > longest_row) return error = s.error = "cannot read " + path + ": its rows are too long", false;
  try {
    // One byte more than the pixels, for the filter type in front. The zeros in previous serve as
    // the row above the first.
    s.row.assign(s.row_bytes + 1, 0);
    s.previous.assign(s.row_bytes + 1, 0);
  } catch (const std::bad_alloc&) {
    error = s.error = "cannot read " + path + ": out of memory";
    return false;
  }
  if (inflateInit(&s.z) != Z_OK) return error = s.error = "cannot read " + path + ": out of memory", false;
  s.inflating = true;
  // The caller's header is written only on success.
  header = s.header;
  s.failed = false;
  return true;
}

bool PngReader::read_row(void* out, std::string& error) {
  if (!state_) {
    error = "no PNG file is open";
    return false;
  }
  State& s = *state_;
  // bad returns false, so its negation sets failed. From then on every call gives the same error,
  // as the stream cannot resume after a broken row.
  if (!s.failed && s.rows_read >= s.header.height) s.failed = !s.bad("it has no more rows");
  if (!s.failed && !s.inflate_row()) s.failed = true;
  if (!s.failed && !unfilter_row(s.row[0], s.row.data() + 1, s.previous.data() + 1, s.row_bytes, pixel_bytes(s.header.kind)))
    s.failed = !s.bad("a row has an unknown filter");
  if (s.failed) {
    error = s.error;
    return false;
  }
  ++s.rows_read;
  // The finished row becomes the row above for the next call, and the older buffer is free to be
  // overwritten.
  s.row.swap(s.previous);
  auto* bytes = static_cast<std::uint8_t*>(out);
  std::memcpy(bytes, s.previous.data() + 1, s.row_bytes);
  // PNG stores 16-bit values high byte first. Only the caller's copy is swapped: the next row's
  // filter works on bytes in file order.
  if (s.header.kind == PngKind::Rgb16 && std::endian::native == std::endian::little)
    for (std::size_t i = 0; i + 1 < s.row_bytes; i += 2) std::swap(bytes[i], bytes[i + 1]);
  return true;
}

// Opening already collects the text chunks that stand before the pixels, so no row is inflated
// here. parameters keeps its old value on failure.
bool read_png_parameters(const std::string& path, std::string& parameters, std::string& error) {
  PngReader reader;
  PngHeader header;
  if (!reader.open(path, header, error)) return false;
  if (header.parameters.empty()) {
    error = path + " holds no velmorix parameters";
    return false;
  }
  parameters = header.parameters;
  return true;
}
