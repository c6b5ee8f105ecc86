// Posters' PNG files through libpng, whose errors come back here as a message rather than as
// a jump out of the caller or a line on stderr.
#include "render/png_file.h"

#include <png.h>

#include <bit>
#include <cstring>

#include "platform/partial_file.h"
#include "platform/version.h"

namespace {

constexpr const char* software = "VELMORIX " VELMORIX_VERSION;
constexpr int compression_level = 6;  // fixed, so that the same poster gives the same bytes

struct Failure {
  char message[200] = {};
};

void on_error(png_structp png, png_const_charp message) {
  auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

int color_type(PngKind kind) { return kind == PngKind::Indexed8 ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB; }
int bit_depth(PngKind kind) { return kind == PngKind::Rgb16 ? 16 : 8; }
bool little_endian() { return std::endian::native == std::endian::little; }

struct WriteState {
  Failure failure;
  PartialFile file;
  std::string write_error;  // the file's own, when a write of libpng's failed
  png_structp png = nullptr;
  png_infop info = nullptr;
  bool failed = false;
};

void write_data(png_structp png, png_bytep data, png_size_t size) {
  auto* s = static_cast<WriteState*>(png_get_io_ptr(png));
  if (!s->file.write(data, size, s->write_error)) png_error(png, "write failed");
}

void flush_data(png_structp) {}  // the file is flushed once, by the commit

// Each libpng call sits alone under its setjmp, with nothing to destroy in between.
bool write_info(WriteState& s, const PngHeader& h) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_IHDR(s.png, s.info, h.width, h.height, bit_depth(h.kind), color_type(h.kind), PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(s.png, compression_level);
  if (h.kind == PngKind::Indexed8) {
    png_color palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = {h.palette[i][0], h.palette[i][1], h.palette[i][2]};
    png_set_PLTE(s.png, s.info, palette, 256);
  }
  png_text text[2] = {};
  text[0].compression = PNG_TEXT_COMPRESSION_NONE;
  text[0].key = const_cast<char*>("Software");
  text[0].text = const_cast<char*>(software);
  text[0].text_length = std::strlen(software);
  text[1].compression = PNG_ITXT_COMPRESSION_NONE;
  text[1].key = const_cast<char*>("velmorix");
  text[1].text = const_cast<char*>(h.parameters.c_str());
  text[1].itxt_length = h.parameters.size();
  text[1].lang = const_cast<char*>("");
  text[1].lang_key = const_cast<char*>("");
  png_set_text(s.png, s.info, text, h.parameters.empty() ? 1 : 2);
  png_write_info(s.png, s.info);
  if (h.kind == PngKind::Rgb16 && little_endian()) png_set_swap(s.png);
  return true;
}

bool write_one_row(WriteState& s, const void* row) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_write_row(s.png, static_cast<png_const_bytep>(row));
  return true;
}

bool write_end(WriteState& s) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_write_end(s.png, nullptr);
  return true;
}

void destroy(WriteState& s) {
  if (s.png) png_destroy_write_struct(&s.png, &s.info);
  s.png = nullptr;
  s.info = nullptr;
}

// The message of a failed libpng call, and the file removed.
bool failed(WriteState& s, std::string& error) {
  if (!s.failed) {
    s.failed = true;
    s.write_error = s.write_error.empty() ? "cannot write " + s.file.path() + ": " + s.failure.message
                                          : s.write_error;
    destroy(s);
    s.file.discard();
  }
  error = s.write_error;
  return false;
}

}  // namespace

struct PngFile::State : WriteState {};

PngFile::~PngFile() {
  if (!state_) return;
  destroy(*state_);
  delete state_;  // the PartialFile removes what was not committed
}

bool PngFile::open(const std::string& path, const PngHeader& header, std::string& error) {
  if (state_) {
    destroy(*state_);
    delete state_;
  }
  state_ = new State;
  State& s = *state_;
  if (!s.file.create(path, error)) {
    s.failed = true;
    s.write_error = error;
    return false;
  }
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s.failure, on_error, on_warning);
  s.info = s.png ? png_create_info_struct(s.png) : nullptr;
  if (!s.info) {
    std::snprintf(s.failure.message, sizeof s.failure.message, "out of memory");
    return failed(s, error);
  }
  png_set_write_fn(s.png, static_cast<WriteState*>(&s), write_data, flush_data);
  if (!write_info(s, header)) return failed(s, error);
  return true;
}

bool PngFile::write_row(const void* row, std::string& error) {
  if (!state_) {
    error = "no PNG file is open";
    return false;
  }
  if (state_->failed || !write_one_row(*state_, row)) return failed(*state_, error);
  return true;
}

bool PngFile::commit(std::string& error) {
  if (!state_) {
    error = "no PNG file is open";
    return false;
  }
  State& s = *state_;
  if (s.failed || !write_end(s)) return failed(s, error);
  destroy(s);
  const bool committed = s.file.commit(error);
  s.failed = true;  // nothing more to write either way
  s.write_error = committed ? "cannot write " + s.file.path() + ": it is already committed" : error;
  return committed;
}

// Reading.

namespace {

struct ReadState {
  Failure failure;
  std::string path, error;
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  bool failed = false;

  ~ReadState() {
    if (png) png_destroy_read_struct(&png, &info, nullptr);
    if (file) std::fclose(file);
  }
};

bool read_info(ReadState& s) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_init_io(s.png, s.file);
  png_set_sig_bytes(s.png, 8);
  png_read_info(s.png, s.info);
  if (png_get_bit_depth(s.png, s.info) == 16 && little_endian()) png_set_swap(s.png);
  png_read_update_info(s.png, s.info);
  return true;
}

bool read_one_row(ReadState& s, void* row) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_read_row(s.png, static_cast<png_bytep>(row), nullptr);
  return true;
}

// Up to the first image data: the header, palette and text chunks.
bool open_png(ReadState& s, const std::string& path, std::string& error) {
  s.path = path;
  s.file = std::fopen(path.c_str(), "rb");
  if (!s.file) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  png_byte signature[8];
  if (std::fread(signature, 1, 8, s.file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    error = path + " is not a PNG";
    return false;
  }
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s.failure, on_error, on_warning);
  s.info = s.png ? png_create_info_struct(s.png) : nullptr;
  if (!s.info) {
    error = "cannot read " + path + ": out of memory";
    return false;
  }
  if (!read_info(s)) {
    error = "cannot read " + path + ": " + s.failure.message;
    return false;
  }
  return true;
}

bool find_parameters(ReadState& s, std::string& parameters) {
  png_textp text = nullptr;
  int count = 0;
  png_get_text(s.png, s.info, &text, &count);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(text[i].key, "velmorix") != 0) continue;
    const std::size_t length = text[i].compression > 0 ? text[i].itxt_length : text[i].text_length;
    parameters.assign(text[i].text, length);
    return true;
  }
  return false;
}

bool poster_kind(png_structp png, png_infop info, PngKind& kind) {
  const int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) return false;
  if (type == PNG_COLOR_TYPE_PALETTE && depth == 8) kind = PngKind::Indexed8;
  else if (type == PNG_COLOR_TYPE_RGB && depth == 8) kind = PngKind::Rgb8;
  else if (type == PNG_COLOR_TYPE_RGB && depth == 16) kind = PngKind::Rgb16;
  else return false;
  return true;
}

}  // namespace

struct PngReader::State : ReadState {};

bool read_png_parameters(const std::string& path, std::string& parameters, std::string& error) {
  ReadState s;
  if (!open_png(s, path, error)) return false;
  if (find_parameters(s, parameters)) return true;
  error = path + " holds no velmorix parameters";
  return false;
}

PngReader::~PngReader() { delete state_; }

bool PngReader::open(const std::string& path, PngHeader& header, std::string& error) {
  delete state_;
  state_ = new State;
  State& s = *state_;
  s.failed = true;
  if (!open_png(s, path, error)) {
    s.error = error;
    return false;
  }
  if (!poster_kind(s.png, s.info, header.kind)) {
    error = s.error = path + " is not an indexed or RGB PNG of 8 or 16 bits, without interlacing";
    return false;
  }
  header.width = static_cast<int>(png_get_image_width(s.png, s.info));
  header.height = static_cast<int>(png_get_image_height(s.png, s.info));
  std::memset(header.palette, 0, sizeof header.palette);
  png_colorp palette = nullptr;
  int colours = 0;
  if (png_get_PLTE(s.png, s.info, &palette, &colours) & PNG_INFO_PLTE)
    for (int i = 0; i < colours && i < 256; ++i) {
      header.palette[i][0] = palette[i].red;
      header.palette[i][1] = palette[i].green;
      header.palette[i][2] = palette[i].blue;
    }
  header.parameters.clear();
  find_parameters(s, header.parameters);
  s.failed = false;
  return true;
}

bool PngReader::read_row(void* row, std::string& error) {
  if (!state_) {
    error = "no PNG file is open";
    return false;
  }
  State& s = *state_;
  if (!s.failed && read_one_row(s, row)) return true;
  if (!s.failed) s.error = "cannot read " + s.path + ": " + s.failure.message;
  s.failed = true;
  error = s.error;
  return false;
}
