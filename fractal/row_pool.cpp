#include "fractal/row_pool.h"

#include <algorithm>

namespace {
constexpr int rows_ahead_per_thread = 4;
// And as many more as fit in this, so that workers seldom wait for a display that lost its core.
constexpr int bytes_ahead = 1 << 20;

int rows_ahead(int rows, int width, int threads) {
  return std::clamp(std::max(threads * rows_ahead_per_thread, bytes_ahead / std::max(width, 1)), 1, std::max(rows, 1));
}
}  // namespace

int hardware_threads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

RowPool::RowPool(int rows, int width, int threads, RowFunction compute)
    : rows_(rows),
      width_(width),
      depth_(rows_ahead(rows, width, threads)),
      compute_(std::move(compute)),
      buffers_(static_cast<std::size_t>(depth_) * width),
      ready_(new std::atomic<int>[depth_]) {
  for (int i = 0; i < depth_; ++i) ready_[i].store(-1);
  try {
    for (int i = 0; i < threads; ++i) workers_.emplace_back(&RowPool::work, this);
  } catch (...) {
    // Fewer threads than asked for still finish the picture; with none, row() computes in line.
  }
}

RowPool::~RowPool() { stop_and_join(); }

void RowPool::stop_and_join() {
  stop_.store(true);
  room_.ring();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

// Workers ahead of the display are woken a quarter of the depth at a time, not at every row.
void RowPool::show(int r) {
  if (r <= shown_.load()) return;
  shown_.store(r);
  if (r % std::max(1, depth_ / 4) == 0) room_.ring();
}

const std::uint8_t* RowPool::row(int r) {
  if (workers_.empty()) {
    compute_(r, slot(r), stop_);
    return slot(r);
  }
  show(r);
  const std::atomic<int>& ready = ready_[r % depth_];
  if (ready.load() != r) {
    wanted_.store(r);
    room_.ring();  // whoever took row r may sleep for room that it has now
    done_.wait([&] { return ready.load() == r; });
  }
  return slot(r);
}

void RowPool::work() {
  for (;;) {
    const int r = next_row_.fetch_add(1);
    if (r >= rows_) return;
    room_.wait([&] { return stop_.load() || r < shown_.load() + depth_; });
    if (stop_.load() || !compute_(r, slot(r), stop_)) return;
    ready_[r % depth_].store(r);
    if (wanted_.load() == r) done_.ring();
  }
}
