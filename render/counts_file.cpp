// Counts files: a few lines of text, then the grid through zlib in slices, so that a grid of
// a gigabyte is never held twice.
#include "render/counts_file.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/partial_file.h"
#include "png/zlib_strips.h"

namespace {

constexpr const char* magic = "VELMORIX-COUNTS 1";
constexpr std::size_t slice = 1 << 18;  // counts at a time: a block of the stream, whatever the threads
constexpr int compression_level = Z_BEST_SPEED;  // the file is passed on to be merged, not kept

// The longest numbers fill under 100 characters, so the 160 of the buffer hold them. The
// parameters are joined on as a string because their length has no such bound. The two newlines
// after them make the empty line that read_header expects before the stream.
std::string header_text(const CountsHeader& h) {
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, "width %d\nheight %d\nshare %d/%d\npoints %" PRIu64 "\n", h.width, h.height,
                h.share, h.shares, h.points);
  return std::string(magic) + '\n' + numbers + "parameters " + h.parameters + "\n\n";
}

// Asked both before writing and after reading, so the two sides agree on what a header may hold. A
// newline in the parameters would end their line early and shift what follows. Zero points are let
// through.
bool header_sound(const CountsHeader& h) {
  return h.width > 0 && h.height > 0 && h.shares >= 1 && h.share >= 1 && h.share <= h.shares &&
         h.parameters.find('\n') == std::string::npos;
}

// Widened before multiplying: a grid of 70000 x 70000 has 4.9 thousand million counts, more than
// an int holds.
std::size_t grid_size(const CountsHeader& h) { return static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height); }

void store_le(std::uint32_t value, unsigned char* out) {
  // Shifts rather than a memory copy, so the bytes are the same on a machine of either byte order:
  // 258 becomes 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t load_le(const unsigned char* in) {
  // Each byte is made unsigned 32-bit before its shift; as a plain int, a top byte of 128 or more
  // would be shifted into the sign.
  return std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 | std::uint32_t{in[2]} << 16 | std::uint32_t{in[3]} << 24;
}

// The counts as little-endian bytes in blocks of a fixed size, deflated on `threads`.
bool write_counts(const std::uint32_t* counts, std::size_t total, int threads, PartialFile& file, std::string& error) {
  // Filled by the callback below when the file refuses a piece, and kept apart from the deflater's
  // own message so that the error at the end can name the real cause.
  std::string write_error;
  ZlibStrips strips(compression_level, Z_DEFAULT_STRATEGY, threads, 2 * threads, [&](const ZlibPiece& piece) {
    return file.write(piece.bytes.data(), piece.bytes.size(), write_error);
  });
  bool added = true;
  for (std::size_t start = 0; start < total && added; start += slice) {
    const std::size_t n = std::min(slice, total - start);
    // start and n are captured by value because the loop moves on to the next slice. Only the
    // pointer to the counts is copied, not the grid, so the grid must stay put until finish
    // returns.
    added = strips.add([counts, start, n](std::vector<std::uint8_t>& in) {
      in.resize(4 * n);
      for (std::size_t i = 0; i < n; ++i) store_le(counts[start + i], &in[4 * i]);
    });
  }
  if (added && strips.finish()) return true;
  // A failed write is reported in the file's own words; with none, the trouble lay in the
  // compression.
  error = write_error.empty() ? "cannot write " + file.path() + ": " + strips.error() : write_error;
  return false;
}

// Reading.

struct Reader {
  std::FILE* file = nullptr;
  std::string path;
  ~Reader() {
    if (file) std::fclose(file);
  }
};

enum class Line { Read, End, TooLong };

Line read_line(std::FILE* file, std::string& line) {
  line.clear();
  // An int, not a char, so that a byte of 255 is not taken for the end of the file.
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c == '\n') return Line::Read;
    // Bounds the memory spent on a file that is not of this kind and may have no newline for
    // gigabytes.
    if (line.size() > 1 << 20) return Line::TooLong;
    line += static_cast<char>(c);
  }
  // Text cut off before its newline counts as the end too, so a header truncated in mid-line is
  // refused.
  return Line::End;
}

bool bad(const Reader& r, const char* what, std::string& error) {
  error = r.path + ' ' + what;
  return false;
}

// One line of the header against its scanf format, which ends in %n: all of it or nothing.
template <typename... Values>
bool scan(const std::string& line, const char* format, Values*... values) {
  // Stays -1 when sscanf stops before %n, which no line's length equals. For "width 80x" the %n
  // gives 8 against a length of 9, so trailing text is refused as well.
  int end = -1;
  std::sscanf(line.c_str(), format, values..., &end);
  return end == static_cast<int>(line.size());
}

bool read_header(Reader& r, CountsHeader& h, std::string& error) {
  std::string line[6];
  if (read_line(r.file, line[0]) != Line::Read || line[0] != magic) return bad(r, "is not a counts file", error);
  // The first line has served its purpose, so its slot is used again: line[0] is now the width and
  // line[5] the empty line.
  for (std::string& l : line) {
    const Line got = read_line(r.file, l);
    if (got == Line::End) return bad(r, "is truncated", error);
    if (got == Line::TooLong) return bad(r, "has a damaged header", error);
  }
  const bool read = scan(line[0], "width %d%n", &h.width) && scan(line[1], "height %d%n", &h.height) &&
                    scan(line[2], "share %d/%d%n", &h.share, &h.shares) &&
                    scan(line[3], "points %" SCNu64 "%n", &h.points) && line[4].rfind("parameters ", 0) == 0 &&
                    line[5].empty();
  h.parameters = line[4].substr(std::strlen("parameters "));
  if (!read || !header_sound(h)) return bad(r, "has a damaged header", error);
  return true;
}

void add_saturated(const unsigned char* bytes, std::size_t n, std::uint32_t* counts) {
  for (std::size_t i = 0; i < n; ++i) {
    // An unsigned sum that wraps comes out smaller than either term: 4294967290 + 10 gives 4, so
    // the count is set to the largest value instead.
    const std::uint32_t sum = counts[i] + load_le(&bytes[4 * i]);
    counts[i] = sum < counts[i] ? UINT32_MAX : sum;
  }
}

// Inflates the rest of the file into `counts`, exactly `total` of them.
bool read_counts(Reader& r, z_stream& z, std::uint32_t* counts, std::size_t total, std::string& error) {
  unsigned char in[1 << 16];
  std::unique_ptr<unsigned char[]> out(new unsigned char[4 * slice]);
  std::size_t done = 0, held = 0;  // counts added; bytes of the next ones
  for (int status = Z_OK; status != Z_STREAM_END;) {
    if (z.avail_in == 0) {
      z.next_in = in;
      z.avail_in = static_cast<uInt>(std::fread(in, 1, sizeof in, r.file));
      // The stream has not ended, or the loop would have, so no more input means either a read
      // error or a file cut short.
      if (z.avail_in == 0) return bad(r, std::ferror(r.file) ? "cannot be read" : "is truncated", error);
    }
    // With 2 counts to go and nothing held, room is 9 bytes; a ninth byte arriving makes held
    // exceed 8 and the file is refused before anything is added past the grid. Near the end of a
    // full grid room is still 1, so inflate can reach the stream's end.
    const std::size_t room = std::min(4 * slice, 4 * (total - done) + 1) - held;  // one byte more shows a surplus
    z.next_out = out.get() + held;
    z.avail_out = static_cast<uInt>(room);
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) return bad(r, "has damaged counts", error);
    held += room - z.avail_out;
    if (held > 4 * (total - done)) return bad(r, "holds more counts than its grid", error);
    add_saturated(out.get(), held / 4, counts + done);
    done += held / 4;
    // inflate may stop inside a count. With 10 bytes held, 2 counts are added and the last 2 bytes
    // move to the front, where the next output joins them.
    std::memmove(out.get(), out.get() + held / 4 * 4, held % 4);
    held %= 4;
  }
  if (done != total || held != 0) return bad(r, "holds fewer counts than its grid", error);
  // The stream must end the file: leftovers may sit in the input buffer or still be unread, so
  // both are looked at.
  if (z.avail_in != 0 || std::fgetc(r.file) != EOF) return bad(r, "has data after its counts", error);
  return true;
}

}  // namespace

bool write_counts_file(const std::string& path, const CountsHeader& header, const std::uint32_t* counts,
                       std::string& error, int threads) {
  if (!header_sound(header)) {  // a file that could not be read back
    error = "cannot write " + path + ": the grid, the share or the parameters' line is wrong";
    return false;
  }
  PartialFile file;
  if (!file.create(path, error)) return false;
  const std::string text = header_text(header);
  if (!file.write(text.data(), text.size(), error)) return false;
  // commit comes last, after the stream is finished, so a failure on the way returns without it.
  return write_counts(counts, grid_size(header), threads, file, error) && file.commit(error);
}

bool read_counts_file(const std::string& path, CountsHeader& header, std::vector<std::uint32_t>* counts,
                      std::string& error) {
  Reader r;
  r.path = path;
  r.file = std::fopen(path.c_str(), "rb");
  if (!r.file) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  header = CountsHeader{};
  if (!read_header(r, header, error)) return false;
  if (!counts) return true;
  // Checked before inflating, since read_counts trusts the total it is given for the bounds of the
  // grid.
  if (counts->size() != grid_size(header)) {
    error = path + " holds a grid of " + std::to_string(header.width) + " x " + std::to_string(header.height) +
            ", not of this poster's size";
    return false;
  }
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    error = "cannot read " + path + ": out of memory";
    return false;
  }
  const bool read = read_counts(r, z, counts->data(), counts->size(), error);
  // Reached whether or not the counts were good, so the inflater's memory is given back on both
  // paths.
  inflateEnd(&z);
  return read;
}
