// Posters' PNG files: the project's writer (png/) into a file that is renamed once whole.
#include "render/png_file.h"

#include "platform/partial_file.h"
#include "platform/version.h"

namespace {

// The two literals are joined at compile time, so the version macro must expand to a string
// literal.
constexpr const char* software = "VELMORIX " VELMORIX_VERSION;

bool not_open(std::string& error) {
  error = "no PNG file is open";
  return false;
}

}  // namespace

// The writer's bytes reach the file through the callback set in open. Once `failed` is set it
// stays set for the life of the State, and later writes and commits repeat the stored message.
struct PngFile::State {
  PartialFile file;
  PngWriter writer;
  std::string error;  // the first failure's message
  bool failed = false;

  bool fail(std::string& out) {
    if (!failed) {
      failed = true;
      // A message already left by the file, such as a full disk's, says more than the writer's and
      // is kept.
      if (error.empty()) error = "cannot write " + file.path() + ": " + writer.error();
      file.discard();
    }
    out = error;
    return false;
  }
};

PngFile::~PngFile() { delete state_; }  // the PartialFile removes what was not committed

bool PngFile::open(const std::string& path, const PngHeader& header, std::string& error, int threads) {
  // Opening again drops the former State, and with it a file not yet committed.
  delete state_;
  state_ = new State;
  State& s = *state_;
  if (!s.file.create(path, error)) {
    // The State is kept after a failed create, so that later calls give its reason and not "no PNG
    // file is open".
    s.failed = true;
    s.error = error;
    return false;
  }
  PngHeader h = header;
  h.software = software;
  // The callback refers to the State, which stays at one address on the heap until it is deleted.
  const bool started = s.writer.start(h, threads, [&s](const void* data, std::size_t size) {
    return s.file.write(data, size, s.error);
  });
  return started || s.fail(error);
}

bool PngFile::write_row(const void* row, std::string& error) {
  if (!state_) return not_open(error);
  // `failed` is tested first, so the writer gets no more rows after a failure.
  if (state_->failed || !state_->writer.write_row(row)) return state_->fail(error);
  return true;
}

bool PngFile::write_rows(const PngRowMaker& make, std::string& error) {
  if (!state_) return not_open(error);
  if (state_->failed || !state_->writer.write_rows(make)) return state_->fail(error);
  return true;
}

void PngFile::on_rows_written(std::function<void(std::int64_t rows)> told) {
  // Without an open file the callback is dropped. Each open makes a new writer, so set it again
  // after opening.
  if (state_) state_->writer.on_rows_written(std::move(told));
}

bool PngFile::commit(std::string& error) {
  if (!state_) return not_open(error);
  State& s = *state_;
  // The writer must finish before the rename, so that an incomplete PNG never gets the final name.
  if (s.failed || !s.writer.finish()) return s.fail(error);
  const bool committed = s.file.commit(error);
  s.failed = true;  // nothing more to write either way
  s.error = committed ? "cannot write " + s.file.path() + ": it is already committed" : error;
  return committed;
}
