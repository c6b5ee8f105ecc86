// The project's PNG writer: the same bytes on any number of threads, whether its rows come one
// by one or are made on its workers, read back as written by its own reader, by libpng, by
// Pillow and by pngcheck; and its reader's refusals of damaged files.
#include "png/png_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "png/png_reader.h"
#include "tests/support.h"

#ifndef _WIN32
#include "tests/png/libpng_reading.h"
#endif

namespace {

// A folder of the test's own, removed however the test ends.
struct Scratch {
  std::string dir;
  explicit Scratch(const std::string& name) : dir(temporary_directory(name)) {}
  ~Scratch() {
    // The overload with an error code doesn't throw, since an exception leaving a destructor would
    // end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

std::size_t row_size(const PngHeader& h) { return png_row_bytes(h); }

// Row `y` in the host's layout: gradients with a little noise, so that the filters differ.
void make_row(const PngHeader& h, int y, void* out) {
  // Counts samples, not bytes: a 16-bit sample takes two bytes, so a 16-bit row of 1000 pixels has
  // 6000 bytes but 3000 samples.
  const std::size_t n = h.kind == PngKind::Rgb16 ? row_size(h) / 2 : row_size(h);
  // The noise depends on `y` alone, so a row comes out the same whichever thread makes it and in
  // whatever order. Adding 1 keeps row 0 from starting at a zero seed.
  std::uint32_t seed = 2654435761u * static_cast<std::uint32_t>(y + 1);
  for (std::size_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The shift leaves the top four bits, noise of 0 to 15. Sample 5 of row 2 is 5 * 7 + 2 * 3 =
    // 41 plus that noise, so 41 to 56.
    const std::uint32_t value = static_cast<std::uint32_t>(i * 7 + static_cast<std::size_t>(y) * 3) + (seed >> 28);
    if (h.kind == PngKind::Rgb16) {
      // The factor makes both bytes of a sample vary: 41 becomes 3977, or 0x0F89. Without it small
      // values would leave the high byte at zero, and swapped or lost bytes would be harder to
      // notice.
      static_cast<std::uint16_t*>(out)[i] = static_cast<std::uint16_t>(value * 97);
    } else {
      static_cast<std::uint8_t*>(out)[i] = static_cast<std::uint8_t>(value);
    }
  }
}

// Makes the row afresh, so the tests can compare any row with what was written without keeping the
// picture.
std::vector<std::uint8_t> row_of(const PngHeader& h, int y) {
  std::vector<std::uint8_t> row(row_size(h));
  make_row(h, y, row.data());
  return row;
}

// The palette is filled whatever the kind, and its values wrap at 256: entry 100 is 107, 207 and
// 51 (307 - 256). The size goes into the parameters, which the tests also use as their trace, so a
// failure names its case.
PngHeader header_of(PngKind kind, int width, int height) {
  PngHeader h;
  h.width = width;
  h.height = height;
  h.kind = kind;
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) h.palette[i][c] = static_cast<std::uint8_t>(i * (c + 1) + 7);
  h.software = "VELMORIX test";
  h.parameters = "--formula=alpha --size=" + std::to_string(width) + "x" + std::to_string(height);
  h.dpi = 300;
  return h;
}

// The whole file: rows one by one from this thread, or made on the writer's workers.
std::string png_bytes(const PngHeader& h, int threads, bool made_by_workers) {
  // Declared before the writer, so it outlives the writer whose sink appends to it.
  std::string bytes;
  PngWriter writer;
  const auto sink = [&bytes](const void* data, std::size_t size) {
    bytes.append(static_cast<const char*>(data), size);
    return true;
  };
  // After a failure `ok` skips the remaining calls, so the message printed below belongs to the
  // step that failed first.
  bool ok = writer.start(h, threads, sink);
  if (made_by_workers) {
    // The maker may run on several workers at once. It only reads the header and writes to the row
    // it is given, so it needs no lock.
    ok = ok && writer.write_rows([&h](int y, void* out) { make_row(h, y, out); });
  } else {
    // The row is a temporary that dies at the end of the statement, so the writer can't rely on
    // the pointer once write_row returns.
    for (int y = 0; y < h.height && ok; ++y) ok = writer.write_row(row_of(h, y).data());
  }
  ok = ok && writer.finish();
  EXPECT_TRUE(ok) << writer.error();
  return bytes;
}

// The temporary stream closes at the end of the statement, so the bytes are out of its buffer
// before a reader opens the file.
void save(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct Case {
  PngKind kind;
  int width, height;
};
// Several strips each, the last one short.
const Case cases[] = {{PngKind::Indexed8, 5000, 250}, {PngKind::Rgb8, 3001, 130}, {PngKind::Rgb16, 1000, 200},
                      {PngKind::Rgb16, 1, 1}, {PngKind::Indexed8, 7, 3}};

TEST(PngWriter, TheBytesAreTheSameOnAnyThreadsAndReadBackAsWritten) {
  const Scratch scratch("png-writer");
  const std::string& dir = scratch.dir;
  for (const Case& c : cases) {
    const PngHeader h = header_of(c.kind, c.width, c.height);
    SCOPED_TRACE(h.parameters);
    // Keeps the table true to its purpose: a height that is a whole number of strips would have no
    // short last strip. The pictures of one and three rows are exempt.
    if (c.height > 100) {
      EXPECT_NE(c.height % png_strip_rows(h), 0);
    }
    // One thread fed row by row is the reference. The runs after it vary the thread count and the
    // way rows arrive. Strings are compared inside EXPECT_TRUE so that a mismatch doesn't print
    // whole files.
    const std::string one = png_bytes(h, 1, false);
    for (int threads : {2, 5, 16}) EXPECT_TRUE(png_bytes(h, threads, true) == one) << threads << " threads";
    EXPECT_TRUE(png_bytes(h, 1, true) == one);
    EXPECT_TRUE(png_bytes(h, 3, false) == one);

    const std::string path = dir + "/picture.png";
    save(path, one);
    PngReader reader;
    PngHeader back;
    std::string error;
    ASSERT_TRUE(reader.open(path, back, error)) << error;
    EXPECT_EQ(back.width, c.width);
    EXPECT_EQ(back.height, c.height);
    EXPECT_EQ(back.kind, c.kind);
    EXPECT_EQ(back.parameters, h.parameters);
    // Only indexed pictures need their palette back, as the other kinds hold colours in the
    // samples themselves.
    if (c.kind == PngKind::Indexed8) {
      EXPECT_EQ(std::memcmp(back.palette, h.palette, sizeof h.palette), 0);
    }
    std::vector<std::uint8_t> got(row_size(h));
    for (int y = 0; y < c.height; ++y) {
      ASSERT_TRUE(reader.read_row(got.data(), error)) << error;
      ASSERT_EQ(got, row_of(h, y)) << "row " << y;
    }
    // A read past the last row has to fail, not repeat a row or return stale data.
    EXPECT_FALSE(reader.read_row(got.data(), error));
  }
}

// A sink that refuses partway (a full disk): the writer stops, with nothing of its workers left
// running on the rows' maker once it returns, and says nothing of its own.
TEST(PngWriter, ASinkThatRefusesStopsTheWriter) {
  // The samples come to 1000 * 6 * 3000 = 18,000,000 bytes, far above what the sink accepts, so
  // the refusal falls in the middle of the work.
  const PngHeader h = header_of(PngKind::Rgb16, 1000, 3000);
  for (bool made_by_workers : {true, false}) {
    std::size_t taken = 0;
    PngWriter writer;
    // The size is added before the test, so the total never drops back and each call after the
    // first refusal is refused too.
    ASSERT_TRUE(writer.start(h, 6, [&taken](const void*, std::size_t size) { return (taken += size) < 200000; }));
    bool written = true;
    {
      // The writer outlives these rows. A worker still copying from them after write_rows returns
      // would read freed memory.
      std::vector<std::vector<std::uint8_t>> rows;  // gone once the block ends
      for (int y = 0; y < h.height; ++y) rows.push_back(row_of(h, y));
      if (made_by_workers) {
        written = writer.write_rows([&rows](int y, void* out) { std::memcpy(out, rows[y].data(), rows[y].size()); });
      } else {
        for (int y = 0; y < h.height && written; ++y) written = writer.write_row(rows[y].data());
      }
    }
    // A refusal may surface while rows are handed over or only at the finish, and either will do.
    // If the rows already failed, finish is not called here, and the next line makes the first
    // call.
    EXPECT_FALSE(written && writer.finish()) << made_by_workers;
    EXPECT_FALSE(writer.finish());
    EXPECT_EQ(writer.error(), "");
  }
}

#ifndef _WIN32
std::string command_output(const std::string& command) {
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return "[cannot run]";
  std::string text;
  char buffer[512];
  // Reads to the end of the output before closing, so the command can't be stopped by a full or
  // closed pipe.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  if (::pclose(pipe) != 0) text += "[failed]";
  return text;
}

// What Pillow decodes: its bytes (16-bit samples cut to their high byte, as Pillow opens them).
std::string pillow_pixels(const std::string& path) {
  const std::string out = path + ".pixels";
  const std::string command = "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                              "open(sys.argv[2], 'wb').write(im.tobytes())\" '" + path + "' '" + out + "'";
  // The marker is 15 bytes long, a length that no picture in the table decodes to, so a failed run
  // also fails the comparison.
  if (std::system(command.c_str()) != 0) return "[Pillow failed]";
  return file_contents(out);
}

TEST(PngWriter, LibpngPillowAndPngcheckReadTheStripsAsWritten) {
  const Scratch scratch("png-writer-peers");
  const std::string& dir = scratch.dir;
  for (const Case& c : cases) {
    const PngHeader h = header_of(c.kind, c.width, c.height);
    SCOPED_TRACE(h.parameters);
    const std::string path = dir + "/picture.png";
    save(path, png_bytes(h, 7, true));

    RawPng raw;
    ASSERT_TRUE(read_raw(path, raw));
    const auto& rows = raw.rows;
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.height));
    std::string expected;
    for (int y = 0; y < c.height; ++y) {
      const std::vector<std::uint8_t> row = big_endian(h, row_of(h, y));
      ASSERT_EQ(rows[y], row) << "row " << y;
      // The row is big-endian by now, so steps of two keep the high bytes: 0x0F89 adds 0x0F alone.
      for (std::size_t i = 0; i < row.size(); i += c.kind == PngKind::Rgb16 ? 2 : 1) expected += static_cast<char>(row[i]);
    }
    EXPECT_TRUE(pillow_pixels(path) == expected);

    const std::string check = command_output("pngcheck -v -t '" + path + "'");
    EXPECT_NE(check.find("No errors detected"), std::string::npos) << check;
    EXPECT_NE(check.find("keyword: velmorix\n    " + h.parameters), std::string::npos) << check;  // the tEXt, which -t shows
    // PNG stores the resolution per metre: 300 / 0.0254 is 11811 when rounded.
    EXPECT_NE(check.find("11811x11811 pixels/meter (300 dpi)"), std::string::npos) << check;
  }
}
#endif

// The headless dumps' kind of PNG, read back by the suite's own reader of dumps.
TEST(PngWriter, AnIndexedPictureReadsBackAsItsIndicesAndPalette) {
  const Scratch scratch("png-writer-indexed");
  const std::string& dir = scratch.dir;
  PngHeader h = header_of(PngKind::Indexed8, 320, 200);
  h.software.clear();
  h.parameters.clear();
  h.dpi = 0;
  save(dir + "/dump.png", png_bytes(h, 1, false));
  IndexedPng png;
  ASSERT_TRUE(read_indexed_png(dir + "/dump.png", png));
  EXPECT_EQ(png.width, 320);
  EXPECT_EQ(png.height, 200);
  std::vector<unsigned char> pixels;
  for (int y = 0; y < 200; ++y) {
    const std::vector<std::uint8_t> row = row_of(h, y);
    pixels.insert(pixels.end(), row.begin(), row.end());
  }
  EXPECT_TRUE(png.pixels == pixels);
  // The palette is compared as one flat run of 768 bytes, red, green and blue for each entry in
  // turn.
  EXPECT_EQ(png.palette, std::vector<unsigned char>(&h.palette[0][0], &h.palette[0][0] + 256 * 3));
}

TEST(PngReader, DamagedFilesAreRefusedWithTheReason) {
  const Scratch scratch("png-reader-damaged");
  const std::string& dir = scratch.dir;
  const PngHeader h = header_of(PngKind::Rgb8, 300, 300);
  const std::string good = png_bytes(h, 2, true);
  std::string flipped = good;
  // The chunk type and keyword take 12 bytes and the zero after them one, so offset 14 is the
  // second character of the parameters. The flipped bit turns '-' into '=' and leaves the chunk's
  // length alone, so only the CRC can tell.
  const std::size_t text = good.find("tEXtvelmorix") + 14;  // within the line
  flipped[text] = static_cast<char>(flipped[text] ^ 0x10);
  const struct {
    const char* name;
    std::string bytes, message;
  } damaged[] = {{"cut", good.substr(0, good.size() / 2), "it is truncated"},
                 {"flipped", flipped, "the CRC of its tEXt chunk is wrong"},
                 {"header", good.substr(0, 20), "it is truncated"}};
  for (const auto& d : damaged) {
    const std::string path = dir + "/" + d.name + ".png";
    save(path, d.bytes);
    PngReader reader;
    PngHeader back;
    std::string error;
    bool read = reader.open(path, back, error);
    std::vector<std::uint8_t> row(row_size(h));
    // Damage may show on opening or only at a later row, so rows are read until one fails. The
    // message must have the same form in both cases.
    for (int y = 0; read && y < h.height; ++y) read = reader.read_row(row.data(), error);
    EXPECT_FALSE(read) << d.name;
    EXPECT_EQ(error, "cannot read " + path + ": " + d.message) << d.name;
  }
}

}  // namespace
