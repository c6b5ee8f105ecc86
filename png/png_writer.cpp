// PNG's chunks written by hand; the pixels through zlib in strips (png/zlib_strips.h).
#include "png/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "png/filters.h"

namespace {

// Turns a header and rows of pixels into PNG bytes, handed to the sink in file order. start()
// writes everything before the pixels and sets up the compressor; rows then come through
// write_row, which gathers them into strips, or write_rows, which has the workers make them;
// finish() sends the last piece and IEND. Filtering and deflating happen inside the block makers
// given to strips_, while the IDAT chunks go out from its sink callback on the thread that calls
// the writer. failed_ is true before start(), after a failure and after finish(), and rows are
// refused while it is.
constexpr int compression_level = 6;                // fixed, so that the same picture gives the same bytes
constexpr int compression_strategy = Z_FILTERED;     // as libpng's: smaller and faster on filtered rows
constexpr std::size_t strip_bytes_wanted = 1 << 19;  // of filtered rows: many strips for many cores,
                                                     // few enough that the lost context costs little
constexpr std::size_t held_bytes_wanted = std::size_t{64} << 20;  // strips waiting or being deflated

int pixel_bytes(PngKind kind) { return kind == PngKind::Indexed8 ? 1 : kind == PngKind::Rgb8 ? 3 : 6; }

void put_u32(std::uint8_t* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

void append_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t bytes[4];
  put_u32(bytes, value);
  out.insert(out.end(), bytes, bytes + 4);
}

void append(std::vector<std::uint8_t>& out, const std::string& text, bool nul) {
  out.insert(out.end(), text.begin(), text.end());
  if (nul) out.push_back(0);
}

// tEXt is Latin-1 and iTXt is UTF-8, so only printable ASCII reads the same in both. A line break
// or a byte from 0x7F up gives false, whether char is signed or not.
bool ascii_line(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// 16-bit samples from the host's order into PNG's.
void to_big_endian(PngKind kind, std::uint8_t* bytes, std::size_t size) {
  if (kind != PngKind::Rgb16 || std::endian::native == std::endian::big) return;
  // On a little-endian host the sample 0x1234 lies in memory as 34 12 and leaves here as 12 34.
  for (std::size_t i = 0; i + 1 < size; i += 2) std::swap(bytes[i], bytes[i + 1]);
}

// How many strips may be held at once: what fits in held_bytes_wanted, but at least 2 and at most
// two per thread. For Rgb16 rows 10000 pixels wide a filtered strip is 8 * 60001 = 480008 bytes;
// 139 of them fit, so 8 threads get 16.
int in_flight(const PngHeader& h, int threads) {
  const std::size_t strip = static_cast<std::size_t>(png_strip_rows(h)) * (png_row_bytes(h) + 1);
  const std::size_t fit = held_bytes_wanted / std::max<std::size_t>(strip, 1);
  return static_cast<int>(std::clamp<std::size_t>(fit, 2, 2 * static_cast<std::size_t>(std::max(threads, 1))));
}

}  // namespace

// Pixels only: the filter byte that precedes each row in the deflated data is not counted, which
// is why the strip sizes add 1.
std::size_t png_row_bytes(const PngHeader& h) {
  return static_cast<std::size_t>(h.width) * static_cast<std::size_t>(pixel_bytes(h.kind));
}

// Depends on the header and never on the thread count, since other strip borders would change the
// compressed bytes. Rows of 60000 bytes give 524288 / 60001 = 8; a row longer than the wanted
// strip gives 0, raised to 1. The inner max keeps the clamp's bounds in order for a height below
// 1.
int png_strip_rows(const PngHeader& h) {
  const std::size_t rows = strip_bytes_wanted / (png_row_bytes(h) + 1);
  return static_cast<int>(std::clamp<std::size_t>(rows, 1, static_cast<std::size_t>(std::max(h.height, 1))));
}

std::size_t png_writer_memory(const PngHeader& h, int threads) {
  const std::size_t strip = static_cast<std::size_t>(png_strip_rows(h)) * (png_row_bytes(h) + 1);
  return (3 * static_cast<std::size_t>(in_flight(h, threads)) + 2) * strip;  // each: rows, filtered, deflated
}

PngWriter::~PngWriter() = default;

// Keeps the first reason, as later errors are mostly its consequences. An empty `why` still stops
// the writer but leaves error() empty, which tells the caller that the sink failed.
bool PngWriter::fail(const std::string& why) {
  failed_ = true;
  if (error_.empty()) error_ = why;
  return false;
}

bool PngWriter::write_chunk(const char type[4], const std::uint8_t* data, std::size_t size) {
  std::uint8_t head[8], tail[4];
  // The length counts the data alone, while the CRC covers the type and the data.
  put_u32(head, static_cast<std::uint32_t>(size));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  if (size > 0) crc = crc32_z(crc, data, size);  // a null buffer would restart the CRC
  put_u32(tail, static_cast<std::uint32_t>(crc));
  if (sink_(head, 8) && (size == 0 || sink_(data, size)) && sink_(tail, 4)) return true;
  failed_ = true;
  return false;
}

bool PngWriter::start(const PngHeader& h, int threads, PngSink sink) {
  // Destroying the old compressor joins its workers before the state of the new picture is set up.
  strips_.reset();
  header_ = h;
  sink_ = std::move(sink);
  error_.clear();
  failed_ = false;
  next_row_ = 0;
  rows_in_sink_ = 0;
  strip_.clear();
  previous_.clear();
  if (h.width < 1 || h.height < 1) return fail("a PNG is 1 to 2147483647 pixels each way");
  row_bytes_ = png_row_bytes(h);
  strip_rows_ = png_strip_rows(h);
  static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!sink_(signature, 8)) return fail("");
  std::vector<std::uint8_t> data;
  append_u32(data, static_cast<std::uint32_t>(h.width));
  append_u32(data, static_cast<std::uint32_t>(h.height));
  // Bit depth, then colour type (3 for a palette, 2 for RGB), then zeros for compression, filter
  // method and no interlacing.
  const std::uint8_t rest[5] = {static_cast<std::uint8_t>(h.kind == PngKind::Rgb16 ? 16 : 8),
                                static_cast<std::uint8_t>(h.kind == PngKind::Indexed8 ? 3 : 2), 0, 0, 0};
  data.insert(data.end(), rest, rest + 5);
  if (!write_chunk("IHDR", data.data(), data.size())) return false;
  if (h.kind == PngKind::Indexed8 && !write_chunk("PLTE", &h.palette[0][0], sizeof h.palette)) return false;
  if (h.dpi > 0) {
    // pHYs holds whole pixels per metre: 300 dpi / 0.0254 is 11811.02, stored as 11811.
    const auto per_metre = static_cast<std::uint32_t>(std::lround(h.dpi / 0.0254));
    data.clear();
    append_u32(data, per_metre);
    append_u32(data, per_metre);
    data.push_back(1);  // the unit: the metre
    if (!write_chunk("pHYs", data.data(), data.size())) return false;
  }
  if (!h.software.empty()) {
    data.clear();
    append(data, "Software", true);
    append(data, h.software, false);
    if (!write_chunk("tEXt", data.data(), data.size())) return false;
  }
  if (!h.parameters.empty()) {
    data.clear();
    append(data, "velmorix", true);
    data.insert(data.end(), {0, 0, 0, 0});  // not compressed, no method, no language, no translation
    append(data, h.parameters, false);
    if (!write_chunk("iTXt", data.data(), data.size())) return false;
    if (ascii_line(h.parameters)) {  // for the tools that show no iTXt
      data.clear();
      append(data, "velmorix", true);
      append(data, h.parameters, false);
      if (!write_chunk("tEXt", data.data(), data.size())) return false;
    }
  }
  strips_ = std::make_unique<ZlibStrips>(compression_level, compression_strategy, threads, in_flight(h, threads),
                                         [this](const ZlibPiece& piece) {
                                           std::uint8_t head[8], tail[4];
                                           put_u32(head, static_cast<std::uint32_t>(piece.bytes.size()));
                                           std::memcpy(head + 4, "IDAT", 4);
                                           // The worker has already computed the CRC of the piece,
                                           // so only the four type bytes are hashed here and the
                                           // two are combined without reading the data again.
                                           put_u32(tail, static_cast<std::uint32_t>(crc32_combine(
                                                             crc32(0, head + 4, 4), piece.crc,
                                                             static_cast<z_off_t>(piece.bytes.size()))));
                                           if (!sink_(head, 8) || !sink_(piece.bytes.data(), piece.bytes.size()) ||
                                               !sink_(tail, 4))
                                             return false;
                                           // Each piece stands for one strip, and the last may be
                                           // shorter: 20 rows in strips of 8 are reported as 8, 8
                                           // and 4.
                                           const int before = rows_in_sink_;
                                           rows_in_sink_ = std::min(header_.height, before + strip_rows_);
                                           if (rows_written_) rows_written_(rows_in_sink_ - before);
                                           return true;
                                         });
  return true;
}

// The strip filled so far, to be filtered and deflated by a worker.
bool PngWriter::queue_strip() {
  const int count = static_cast<int>(strip_.size() / row_bytes_);
  // The order matters: the last row of the strip before is taken as this strip's upper neighbour,
  // then replaced by this strip's own last row, and both must happen before strip_ is moved into
  // the block maker. For the first strip `above` is empty and the filters get a null pointer.
  std::vector<std::uint8_t> above = std::move(previous_);
  previous_.assign(strip_.end() - static_cast<std::ptrdiff_t>(row_bytes_), strip_.end());
  const std::size_t row_bytes = row_bytes_;
  const int bpp = pixel_bytes(header_.kind);
  const bool adaptive = header_.kind != PngKind::Indexed8;  // as libpng: no filters for a palette
  const bool added = strips_->add([rows = std::move(strip_), above = std::move(above), count, row_bytes, bpp, adaptive](
                   std::vector<std::uint8_t>& in) {
    in.reserve(static_cast<std::size_t>(count) * (row_bytes + 1));
    filter_rows(above.empty() ? nullptr : above.data(), rows.data(), count, row_bytes, bpp, adaptive, in);
  });
  strip_.clear();
  return added || fail(strips_->error());
}

bool PngWriter::write_row(const void* row) {
  if (failed_) return false;
  if (next_row_ >= header_.height) return fail("more rows than the picture's height");
  const auto* bytes = static_cast<const std::uint8_t*>(row);
  const std::size_t at = strip_.size();
  if (at == 0) strip_.reserve(static_cast<std::size_t>(strip_rows_) * row_bytes_);
  strip_.insert(strip_.end(), bytes, bytes + row_bytes_);
  // Only the row just appended is swapped; swapping the earlier ones again would undo them.
  to_big_endian(header_.kind, strip_.data() + at, row_bytes_);
  ++next_row_;
  // A strip goes off when it is full or when the picture ends, so 20 rows in strips of 8 are
  // queued after rows 8, 16 and 20.
  if (static_cast<int>(strip_.size() / row_bytes_) < strip_rows_ && next_row_ < header_.height) return true;
  return queue_strip();
}

bool PngWriter::write_rows(const PngRowMaker& make) {
  if (failed_) return false;
  std::vector<std::uint8_t> row(row_bytes_);
  // Rows already given to write_row may have left a strip half full. Completing it first keeps the
  // strip borders, and so the file's bytes, the same as if all rows had come one by one.
  while (next_row_ % strip_rows_ != 0 && next_row_ < header_.height) {  // up to a strip's start
    make(next_row_, row.data());
    if (!write_row(row.data())) return false;
  }
  const std::size_t row_bytes = row_bytes_;
  const PngKind kind = header_.kind;
  const int bpp = pixel_bytes(kind), height = header_.height;
  for (int first = next_row_; first < height; first += strip_rows_) {
    const int count = std::min(strip_rows_, height - first);
    const bool added = strips_->add([&make, first, count, row_bytes, kind, bpp](std::vector<std::uint8_t>& in) {
      std::vector<std::uint8_t> rows(static_cast<std::size_t>(count + 1) * row_bytes);
      // Slot 0 of `rows` is for the row above, so with first = 8 and count = 8 the worker makes
      // rows 7 to 15. Row 7 is also made for the strip before, perhaps at the same time, so `make`
      // must give the same bytes each time.
      for (int r = first > 0 ? -1 : 0; r < count; ++r) {  // and the row above, which the filters look at
        std::uint8_t* out = rows.data() + static_cast<std::size_t>(r + 1) * row_bytes;
        make(first + r, out);
        to_big_endian(kind, out, row_bytes);
      }
      in.reserve(static_cast<std::size_t>(count) * (row_bytes + 1));
      filter_rows(first > 0 ? rows.data() : nullptr, rows.data() + row_bytes, count, row_bytes, bpp,
                  kind != PngKind::Indexed8, in);
    });
    if (!added) break;
    next_row_ = first + count;
  }
  previous_.clear();  // the strips made here look up for themselves; none follows them
  if (next_row_ == height && strips_->wait()) return true;  // `make` need not outlive this call
  // Blocks already begun still refer to `make`; abandon() waits for them, so this failing path too
  // returns with no worker using it.
  strips_->abandon();
  return fail(strips_->error());
}

bool PngWriter::finish() {
  if (failed_) return false;
  if (next_row_ != header_.height) return fail("fewer rows than the picture's height");
  // Sends the piece that strips_ held back, now with the end of the zlib stream, which must come
  // before IEND.
  if (!strips_->finish()) return fail(strips_->error());
  failed_ = true;  // nothing more to write
  return write_chunk("IEND", nullptr, 0);
}
