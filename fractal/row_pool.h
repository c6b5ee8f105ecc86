#pragma once
// Worker threads that compute the rows of a picture ahead of the display, which takes them
// strictly in order. The owner of the threads: they are stopped and joined when it goes,
// also when an exception passes through.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "fractal/doorbell.h"

// Computes row `row` into `out`; may give up, returning false, once `stop` is set.
using RowFunction = std::function<bool(int row, std::uint8_t* out, const std::atomic<bool>& stop)>;

int hardware_threads();  // at least 1

class RowPool {
 public:
  RowPool(int rows, int width, int threads, RowFunction compute);
  ~RowPool();
  RowPool(const RowPool&) = delete;
  RowPool& operator=(const RowPool&) = delete;

  // Waits until row r is computed and returns its bytes, valid until the next call. Rows are
  // asked for in increasing order; asking for r gives the buffers of the rows before it back.
  // Where no worker could start (none asked for, or a build without threads), r is computed here.
  const std::uint8_t* row(int r);

 private:
  void work();
  void stop_and_join();
  void show(int r);
  std::uint8_t* slot(int r) { return buffers_.data() + static_cast<std::size_t>(r % depth_) * width_; }

  // The rows pass through atomics, with no lock: a worker or the display sleeps only when it
  // must, at its doorbell.
  const int rows_, width_, depth_;  // depth_: rows computed at most ahead of the display
  const RowFunction compute_;
  std::vector<std::uint8_t> buffers_;
  std::unique_ptr<std::atomic<int>[]> ready_;  // per slot: the row it holds complete, or -1
  std::atomic<int> next_row_{0};  // the next row a worker takes
  std::atomic<int> shown_{0};     // rows before this one are no longer wanted by the display
  std::atomic<int> wanted_{-1};   // the row the display sleeps for, if it does
  std::atomic<bool> stop_{false};
  Doorbell room_, done_;  // workers ahead of the display sleep at room_, the display at done_
  std::vector<std::thread> workers_;
};
