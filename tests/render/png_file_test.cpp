// Posters' PNG files: read back by our reader and by libpng itself, the same bytes for the same
// poster, and never a partial file left behind, whether the disk fills or the program is killed.
#include "render/png_file.h"
#include "platform/partial_file.h"

#include <png.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>

#include "tests/killed_writer.h"
#include "tests/png/libpng_reading.h"
#include "tests/scratch_directory.h"
#include "tests/support.h"

namespace {

using PngFileTest = ScratchDirectory;

// An indexed pixel is one palette index, the other kinds store red, green and blue. With
// sample_bytes() this gives the row length: 5 pixels of Rgb16 take 5 * 3 * 2 = 30 bytes.
int samples(PngKind kind) { return kind == PngKind::Indexed8 ? 1 : 3; }
int sample_bytes(PngKind kind) { return kind == PngKind::Rgb16 ? 2 : 1; }

PngHeader poster_header(PngKind kind, int width, int height) {
  PngHeader h;
  h.width = width;
  h.height = height;
  h.kind = kind;
  // The cast keeps the value modulo 256, and the factor c + 1 makes the channels differ, so
  // swapped channels would show. Entry 100 is 107, 207, 51, the last from 307.
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) h.palette[i][c] = static_cast<std::uint8_t>(i * (c + 1) + 7);
  // This is text to be carried and compared; its --size does not follow the width and height given
  // here.
  h.parameters = "--formula=3 --window=-1.5,2.5,-0.25,1e-3 --size=640x480";
  return h;
}

// Row `y` in the host's layout; noisy, so that it hardly compresses.
std::vector<std::uint8_t> poster_row(const PngHeader& h, int y) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(h.width) * samples(h.kind) * sample_bytes(h.kind));
  // Unsigned arithmetic wraps, so a row depends on y and the header alone and a test can make it
  // again for comparison instead of keeping it. The + 1 keeps row 0 from starting at a zero seed.
  std::uint32_t seed = 2654435761u * static_cast<std::uint32_t>(y + 1);
  // The top eight bits are taken because the low bits of such a generator repeat after short
  // periods.
  for (auto& byte : row) byte = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
  return row;
}

// Rows go in from top to bottom between open() and commit(). On an early return the PngFile is
// destroyed uncommitted, and the tests below rely on that leaving nothing behind.
bool write_poster(const std::string& path, const PngHeader& h, std::string& error) {
  PngFile file;
  if (!file.open(path, h, error)) return false;
  for (int y = 0; y < h.height; ++y)
    if (!file.write_row(poster_row(h, y).data(), error)) return false;
  return file.commit(error);
}

TEST_F(PngFileTest, EachKindReadsBackTheSameAndGivesTheSameBytesTwice) {
  struct Case {
    PngKind kind;
    int width, height, type, depth;
  };
  // Width and height differ in every case, so an exchange of the two could not pass unnoticed.
  for (const Case& c : {Case{PngKind::Indexed8, 13, 5, PNG_COLOR_TYPE_PALETTE, 8},
                        Case{PngKind::Rgb8, 7, 9, PNG_COLOR_TYPE_RGB, 8}, Case{PngKind::Rgb16, 5, 4, PNG_COLOR_TYPE_RGB, 16}}) {
    // The number tells the cases apart in a failure: 83 for the palette, 82 for 8-bit RGB and 162
    // for 16-bit RGB.
    SCOPED_TRACE(c.depth * 10 + c.type);
    const PngHeader h = poster_header(c.kind, c.width, c.height);
    std::string error;
    ASSERT_TRUE(write_poster(file("a.png"), h, error)) << error;
    ASSERT_TRUE(write_poster(file("b.png"), h, error)) << error;
    EXPECT_EQ(file_contents(file("a.png")), file_contents(file("b.png")));

    PngReader reader;
    PngHeader back;
    ASSERT_TRUE(reader.open(file("a.png"), back, error)) << error;
    EXPECT_EQ(back.width, c.width);
    EXPECT_EQ(back.height, c.height);
    EXPECT_EQ(back.kind, c.kind);
    EXPECT_EQ(back.parameters, h.parameters);
    // The palette is compared only for the indexed kind, as the raw reading below expects no
    // palette colours in the others.
    if (c.kind == PngKind::Indexed8) {
      EXPECT_EQ(std::memcmp(back.palette, h.palette, sizeof h.palette), 0);
    }
    for (int y = 0; y < c.height; ++y) {
      std::vector<std::uint8_t> row = poster_row(h, y), got(row.size());
      ASSERT_TRUE(reader.read_row(got.data(), error)) << error;
      EXPECT_EQ(got, row) << "row " << y;
    }

    RawPng raw;
    ASSERT_TRUE(read_raw(file("a.png"), raw));
    EXPECT_EQ(raw.type, c.type);
    EXPECT_EQ(raw.depth, c.depth);
    EXPECT_EQ(raw.colours, c.kind == PngKind::Indexed8 ? 256 : 0);
    // PNG stores 16-bit samples with the high byte first. PngReader gave rows in the host's layout
    // above, but these are the file's own bytes, so the expected row is converted first.
    for (int y = 0; y < c.height; ++y) EXPECT_EQ(raw.rows[y], big_endian(h, poster_row(h, y))) << "row " << y;
    EXPECT_EQ(raw.text, (std::map<std::string, std::string>{{"Software", "VELMORIX 0.1.0"}, {"velmorix", h.parameters}}));
    // the line once more as a plain tEXt, for the tools that show no iTXt
    EXPECT_EQ(raw.text_compression,
              (std::vector<int>{PNG_TEXT_COMPRESSION_NONE, PNG_ITXT_COMPRESSION_NONE, PNG_TEXT_COMPRESSION_NONE}));
    // No working file may remain beside the two posters. From the second kind on, both writes also
    // replace a finished file of the same name.
    EXPECT_EQ(names(), (std::vector<std::string>{"a.png", "b.png"}));
  }
}

TEST_F(PngFileTest, ParametersAreReadBackOrRefusedWithTheReason) {
  PngHeader h = poster_header(PngKind::Rgb8, 3, 2);
  std::string error, parameters;
  ASSERT_TRUE(write_poster(file("with.png"), h, error)) << error;
  ASSERT_TRUE(read_png_parameters(file("with.png"), parameters, error)) << error;
  EXPECT_EQ(parameters, "--formula=3 --window=-1.5,2.5,-0.25,1e-3 --size=640x480");

  // Writing without parameters succeeds; only reading them back is refused.
  h.parameters.clear();
  ASSERT_TRUE(write_poster(file("without.png"), h, error)) << error;
  std::ofstream(file("text.png")) << "not a picture at all\n";
  const struct {
    std::string name, message;
  } refused[] = {{"without.png", file("without.png") + " holds no velmorix parameters"},
                 {"text.png", file("text.png") + " is not a PNG"},
                 {"missing.png", "cannot open " + file("missing.png") + ": No such file or directory"}};
  for (const auto& r : refused) {
    EXPECT_FALSE(read_png_parameters(file(r.name), parameters, error)) << r.name;
    EXPECT_EQ(error, r.message);
  }
  // Opening the picture itself gives the same reason as asking for its parameters.
  PngReader reader;
  PngHeader back;
  EXPECT_FALSE(reader.open(file("text.png"), back, error));
  EXPECT_EQ(error, file("text.png") + " is not a PNG");
}

TEST_F(PngFileTest, NothingIsLeftOfAFileNotCommittedOrNotRenamed) {
  const PngHeader h = poster_header(PngKind::Rgb16, 20, 10);
  std::string error;
  {
    // The block ends this object's life without a commit, which is what has to remove its file.
    PngFile png;
    ASSERT_TRUE(png.open(file("poster.png"), h, error)) << error;
    ASSERT_TRUE(png.write_row(poster_row(h, 0).data(), error)) << error;
    EXPECT_EQ(names().size(), 1u);  // the hidden file beside it
  }
  EXPECT_TRUE(names().empty());

  // The target is a directory with something in it, so no finished file could be renamed over it.
  std::filesystem::create_directories(file("taken.png/inside"));  // refused before any row
  EXPECT_FALSE(write_poster(file("taken.png"), h, error));
  EXPECT_EQ(error, "cannot create " + file("taken.png") + ": Is a directory");
  EXPECT_EQ(names(), std::vector<std::string>{"taken.png"});

  EXPECT_FALSE(write_poster(file("no/such/folder.png"), h, error));
  EXPECT_EQ(error, "cannot create " + file("no/such/folder.png") + ": No such file or directory");
}

// A full disk, as a file-size limit in a child: the write that goes over it fails, whether it
// is a row's or the commit's, with the reason and no file left.
TEST_F(PngFileTest, AFullDiskIsReportedAndLeavesNoFile) {
  struct Case {
    const char* name;
    int size;
    rlim_t limit;
    bool in_rows;
  };
  // A row of the first case has 3000 noisy bytes, so the 4096-byte limit is passed within a few
  // rows. The second has 768 bytes of samples in all, few enough to stay in memory until the
  // commit, where they exceed 100.
  for (const Case& c : {Case{"in a row", 1000, 4096, true}, Case{"in the commit", 16, 100, false}}) {
    SCOPED_TRACE(c.name);
    const PngHeader h = poster_header(PngKind::Rgb8, c.size, c.size);
    const std::string path = file("poster.png");
    // The limit holds for a whole process, so it is set in a child and the test program can go on
    // writing.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // SIGXFSZ would by default kill the child at the first write over the limit. Once ignored,
      // the write fails with EFBIG instead, the "File too large" expected below.
      const rlimit limit{c.limit, c.limit};
      ::signal(SIGXFSZ, SIG_IGN);
      // Each step has its own exit code, so the status the parent reports names the step that
      // failed. _exit() also runs no destructors: the file must already be gone through the failed
      // write or commit itself.
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(20);
      PngFile png;
      std::string error;
      if (!png.open(path, h, error)) ::_exit(21);
      bool rows = true;
      for (int y = 0; y < h.height && rows; ++y) rows = png.write_row(poster_row(h, y).data(), error);
      // rows is still true when every row was accepted, so equality with in_rows means that the
      // failure came in the wrong phase.
      if (rows == c.in_rows) ::_exit(22);
      // After a failed row the commit must fail too, and the message must still give the first
      // reason.
      if (png.commit(error)) ::_exit(23);
      ::_exit(error == "cannot write " + path + ": File too large" ? 0 : 24);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(names().empty());
  }
}

// A child killed while it has written some rows.
TEST_F(PngFileTest, ASignalInTheMiddleOfAWriteRemovesThePartialFile) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const auto write = [this](const std::function<void()>& wait_here) {
      const PngHeader h = poster_header(PngKind::Indexed8, 64, 64);
      PngFile png;
      std::string error;
      bool written = png.open(file("poster.png"), h, error);
      for (int y = 0; y < 10 && written; ++y) written = png.write_row(poster_row(h, y).data(), error);
      // The signal is to arrive while png is open and uncommitted, so the wait happens inside its
      // scope, and only if all ten rows were written.
      if (written) wait_here();
    };
    // The callback sees the one partial file in the folder, which proves that there was something
    // for the signal to remove.
    EXPECT_TRUE(killed_while_writing(signal, write, [this] { EXPECT_EQ(names().size(), 1u); }));
    EXPECT_TRUE(names().empty());
  }
}

TEST_F(PngFileTest, PngcheckFindsEachKindSound) {
  if (::access("/usr/bin/pngcheck", X_OK) != 0) GTEST_SKIP() << "no pngcheck";
  for (PngKind kind : {PngKind::Indexed8, PngKind::Rgb8, PngKind::Rgb16}) {
    std::string error;
    ASSERT_TRUE(write_poster(file("poster.png"), poster_header(kind, 33, 17), error)) << error;
    const std::string command = "/usr/bin/pngcheck -v '" + file("poster.png") + "' 2>&1";
    std::FILE* check = ::popen(command.c_str(), "r");
    ASSERT_NE(check, nullptr);
    std::string report;
    char buffer[256];
    // The report is read to its end before pclose(), so pngcheck cannot be cut off in the middle
    // of its output.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, check)) > 0;) report.append(buffer, n);
    EXPECT_EQ(::pclose(check), 0) << report;
    EXPECT_NE(report.find("No errors detected"), std::string::npos) << report;
    EXPECT_NE(report.find("iTXt"), std::string::npos) << report;
    // A tIME chunk would hold the time of writing and make two files of the same poster differ.
    EXPECT_EQ(report.find("tIME"), std::string::npos) << report;
  }
}

}  // namespace
