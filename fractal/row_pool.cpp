/*
 * Shares a ring of depth_ row buffers between the workers, which fill it, and row(), which hands
 * the rows out. mutex_ guards next_row_, shown_ and ready_, while the computing itself runs
 * unlocked.
 */
#include "fractal/row_pool.h"

#include <algorithm>

namespace {
constexpr int rows_ahead_per_thread = 4;
}

int hardware_threads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

RowPool::RowPool(int rows, int width, int threads, RowFunction compute)
    : rows_(rows),
      width_(width),
      depth_(std::clamp(threads * rows_ahead_per_thread, 1, std::max(rows, 1))),
      compute_(std::move(compute)),
      buffers_(static_cast<std::size_t>(depth_) * width),
      ready_(depth_, -1) {
  try {
    for (int i = 0; i < threads; ++i) workers_.emplace_back(&RowPool::work, this);
  } catch (...) {
    // Fewer threads than asked for still finish the picture; with none, row() computes in line.
  }
}

RowPool::~RowPool() { stop_and_join(); }

void RowPool::stop_and_join() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so that a worker between its test and its sleep cannot miss the wake-up.
    stop_.store(true);
  }
  work_wanted_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

const std::uint8_t* RowPool::row(int r) {
  if (workers_.empty()) {
    compute_(r, slot(r), stop_);
    return slot(r);
  }
  std::unique_lock lock(mutex_);
  if (r > shown_) {
    shown_ = r;
    work_wanted_.notify_all();
  }
  row_done_.wait(lock, [&] { return ready_[r % depth_] == r; });
  return slot(r);
}

void RowPool::work() {
  for (;;) {
    int r;
    {
      std::unique_lock lock(mutex_);
      // Row r reuses the slot of row r - depth_, so it must wait until that one is given back:
      // with depth_ 16, row 16 starts only once shown_ is 1.
      work_wanted_.wait(lock, [&] { return stop_.load() || next_row_ >= rows_ || next_row_ < shown_ + depth_; });
      if (stop_.load() || next_row_ >= rows_) return;
      r = next_row_++;
    }
    if (!compute_(r, slot(r), stop_)) return;
    {
      std::lock_guard lock(mutex_);
      ready_[r % depth_] = r;
    }
    row_done_.notify_all();
  }
}
