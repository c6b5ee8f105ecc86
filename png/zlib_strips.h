#pragma once
// One zlib stream (RFC 1950) deflated on several threads: its input comes in blocks, each
// deflated alone and ended by a sync flush, and the pieces are joined in order with the Adler-32
// values combined. The bytes depend on the blocks alone, never on the number of threads.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A block's input, made by the worker that deflates it.
using ZlibBlockMaker = std::function<void(std::vector<std::uint8_t>& input)>;

// A piece of the stream, in order: a block's deflated bytes (the first with the stream's header,
// the last with its end), and their CRC-32, as a PNG chunk wants it.
struct ZlibPiece {
  std::vector<std::uint8_t> bytes;
  std::uint32_t crc = 0;
};
using ZlibPieceSink = std::function<bool(const ZlibPiece& piece)>;

class ZlibStrips {
 public:
  // zlib's `level` and `strategy`; `threads` 1 deflates on the caller's thread; `in_flight`
  // bounds the blocks held at once.
  ZlibStrips(int level, int strategy, int threads, int in_flight, ZlibPieceSink sink);
  ~ZlibStrips();
  ZlibStrips(const ZlibStrips&) = delete;
  ZlibStrips& operator=(const ZlibStrips&) = delete;

  // False once the sink refused a piece or zlib failed (then error() says why).
  bool add(ZlibBlockMaker make);
  bool finish();  // the last piece, with the stream's end
  bool wait();    // until every block added so far is deflated, so that its maker may go
  void abandon();  // after a failure: blocks not begun are dropped, those begun are waited for
  const std::string& error() const { return error_; }

 private:
  struct Job;
  void work();
  bool hand_on(bool all);
  bool take_front(ZlibPiece& piece, bool last);

  const int level_, strategy_, threads_, in_flight_;
  ZlibPieceSink sink_;
  std::deque<std::shared_ptr<Job>> pending_;  // in the stream's order, not yet handed on
  std::deque<std::shared_ptr<Job>> queue_;    // waiting for a worker
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable work_ready_, job_done_;
  bool stopping_ = false, failed_ = false, first_ = true;
  std::uint32_t adler_ = 1;
  std::string error_;
  struct Deflater;
  std::unique_ptr<Deflater> own_;  // the caller's, when there are no workers
};
