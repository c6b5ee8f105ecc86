// Blocks deflated alone as pigz deflates them, a sync flush ending each so that the next one
// starts on a byte; a final empty block and the combined Adler-32 end the stream.
#include "png/zlib_strips.h"

#include <zlib.h>

namespace {

// The two bytes before the deflate data, as zlib writes them for this level.
void stream_header(int level, std::uint8_t out[2]) {
  const unsigned level_flags = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  unsigned header = (0x78u << 8) | (level_flags << 6);
  header += 31 - header % 31;
  out[0] = static_cast<std::uint8_t>(header >> 8);
  out[1] = static_cast<std::uint8_t>(header);
}

}  // namespace

struct ZlibStrips::Deflater {
  z_stream z{};
  bool ready = false;
  Deflater(int level, int strategy) {
    ready = deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy) == Z_OK;
  }
  ~Deflater() {
    if (ready) deflateEnd(&z);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
};

struct ZlibStrips::Job {
  ZlibBlockMaker make;
  std::vector<std::uint8_t> out;
  std::uint32_t adler = 1, crc = 0;
  std::size_t in_size = 0;
  bool done = false, ok = false;

  void run(Deflater& d) {
    std::vector<std::uint8_t> in;
    make(in);
    make = nullptr;  // what it held goes now
    in_size = in.size();
    adler = static_cast<std::uint32_t>(adler32_z(1, in.data(), in.size()));
    if (!d.ready || deflateReset(&d.z) != Z_OK || in.size() > 0xFFFFFFFFu - 64) return;
    out.resize(deflateBound(&d.z, static_cast<uLong>(in.size())) + 64);  // room for the flush's empty block
    d.z.next_in = in.data();
    d.z.avail_in = static_cast<uInt>(in.size());
    d.z.next_out = out.data();
    d.z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&d.z, Z_SYNC_FLUSH) != Z_OK || d.z.avail_in != 0 || d.z.avail_out == 0) return;
    out.resize(out.size() - d.z.avail_out);
    crc = static_cast<std::uint32_t>(crc32_z(0, out.data(), out.size()));
    ok = true;
  }
};

ZlibStrips::ZlibStrips(int level, int strategy, int threads, int in_flight, ZlibPieceSink sink)
    : level_(level),
      strategy_(strategy),
      threads_(threads < 1 ? 1 : threads),
      in_flight_(in_flight < 1 ? 1 : in_flight),
      sink_(std::move(sink)) {
  if (threads_ == 1) {
    own_ = std::make_unique<Deflater>(level_, strategy_);
    return;
  }
  for (int t = 0; t < threads_; ++t) workers_.emplace_back([this] { work(); });
}

ZlibStrips::~ZlibStrips() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void ZlibStrips::work() {
  Deflater deflater(level_, strategy_);
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = queue_.front();
      queue_.pop_front();
    }
    job->run(deflater);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job->done = true;
    }
    job_done_.notify_all();
  }
}

bool ZlibStrips::add(ZlibBlockMaker make) {
  if (failed_) return false;
  auto job = std::make_shared<Job>();
  job->make = std::move(make);
  if (own_) {
    job->run(*own_);
    job->done = true;
    pending_.push_back(job);
  } else {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.push_back(job);
      queue_.push_back(job);
    }
    work_ready_.notify_one();
  }
  return hand_on(false);
}

// The front job's piece, once it is done; the first gets the stream's header, the last its end.
bool ZlibStrips::take_front(ZlibPiece& piece, bool last) {
  std::shared_ptr<Job> job = pending_.front();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    job_done_.wait(lock, [&job] { return job->done; });
  }
  pending_.pop_front();
  if (!job->ok) {
    error_ = "the compression failed (out of memory?)";
    return false;
  }
  piece.bytes = std::move(job->out);
  piece.crc = job->crc;
  adler_ = static_cast<std::uint32_t>(adler32_combine(adler_, job->adler, static_cast<z_off_t>(job->in_size)));
  if (first_) {
    std::uint8_t header[2];
    stream_header(level_, header);
    piece.bytes.insert(piece.bytes.begin(), header, header + 2);
    piece.crc = static_cast<std::uint32_t>(crc32_combine(crc32(0, header, 2), piece.crc,
                                                         static_cast<z_off_t>(piece.bytes.size() - 2)));
    first_ = false;
  }
  if (last) {
    const std::uint8_t end[6] = {0x03, 0x00, static_cast<std::uint8_t>(adler_ >> 24), static_cast<std::uint8_t>(adler_ >> 16),
                                 static_cast<std::uint8_t>(adler_ >> 8), static_cast<std::uint8_t>(adler_)};
    piece.bytes.insert(piece.bytes.end(), end, end + 6);
    piece.crc = static_cast<std::uint32_t>(crc32_combine(piece.crc, crc32(0, end, 6), 6));
  }
  return true;
}

// Hands on the pieces that are done, keeping the last back for the stream's end, and waits
// while more than `in_flight_` blocks are held; `all` hands on everything.
bool ZlibStrips::hand_on(bool all) {
  while (!pending_.empty()) {
    if (!all && pending_.size() == 1) break;
    bool front_done;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      front_done = pending_.front()->done;
    }
    if (!front_done && !all && static_cast<int>(pending_.size()) <= in_flight_) break;
    ZlibPiece piece;
    if (!take_front(piece, all && pending_.size() == 1) || !sink_(piece)) {
      failed_ = true;
      return false;
    }
  }
  return true;
}

bool ZlibStrips::wait() {
  if (failed_ || !hand_on(false)) return false;
  std::unique_lock<std::mutex> lock(mutex_);
  for (const std::shared_ptr<Job>& job : pending_) job_done_.wait(lock, [&job] { return job->done; });
  return true;
}

void ZlibStrips::abandon() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (const std::shared_ptr<Job>& job : queue_) job->done = true;  // never run, never ok
  queue_.clear();
  for (const std::shared_ptr<Job>& job : pending_) job_done_.wait(lock, [&job] { return job->done; });
  failed_ = true;
}

bool ZlibStrips::finish() {
  if (failed_) return false;
  if (pending_.empty()) add([](std::vector<std::uint8_t>&) {});  // a stream of nothing
  const bool finished = hand_on(true);
  failed_ = true;  // nothing more to add either way
  return finished;
}
