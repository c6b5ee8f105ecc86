// The worker pool: rows handed out in order, and no worker left running when it goes.
#include "fractal/row_pool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

TEST(RowPool, RowsComeInOrderWhateverTheThreadCount) {
  for (int threads : {0, 1, 2, 7, 64}) {  // 0: no worker started, every row computed in line
    std::atomic<int> computed{0};
    RowPool pool(100, 32, threads, [&](int row, std::uint8_t* out, const std::atomic<bool>&) {
      for (int i = 0; i < 32; ++i) out[i] = static_cast<std::uint8_t>(row * 3 + i);
      ++computed;
      return true;
    });
    for (int row = 0; row < 100; ++row) {
      const std::uint8_t* bytes = pool.row(row);
      for (int i = 0; i < 32; ++i) ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(row * 3 + i)) << threads << " threads";
    }
    EXPECT_EQ(computed.load(), 100);
  }
}

// Workers far ahead of a slow display sleep until it has room for them, and are woken in time:
// rows so wide that far fewer than all are held ahead.
TEST(RowPool, RowsComeInOrderWhenTheDisplayIsSlowerThanTheWorkers) {
  constexpr int width = 16384;
  for (int threads : {1, 3, 16}) {
    RowPool pool(2000, width, threads, [](int row, std::uint8_t* out, const std::atomic<bool>&) {
      for (int i = 0; i < 16; ++i) out[i * width / 16] = static_cast<std::uint8_t>(row + i);
      return true;
    });
    for (int row = 0; row < 2000; ++row) {
      if (row % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the workers fill up
      const std::uint8_t* bytes = pool.row(row);
      for (int i = 0; i < 16; ++i)
        ASSERT_EQ(bytes[i * width / 16], static_cast<std::uint8_t>(row + i)) << threads << " threads";
    }
  }
}

TEST(RowPool, AnExceptionStopsAndJoinsWorkersThatWouldNeverFinish) {
  std::atomic<int> running{0}, gave_up{0};
  try {
    // Rows from 3 on end only when told to stop.
    RowPool pool(1000, 8, 4, [&](int row, std::uint8_t*, const std::atomic<bool>& stop) {
      if (row < 3) return true;
      ++running;
      while (!stop.load()) std::this_thread::yield();
      --running;
      ++gave_up;
      return false;
    });
    for (int row = 0; row < 3; ++row) pool.row(row);
    // Once a worker is inside a row that never ends: on a busy machine the workers may not have
    // reached one yet when the first rows are shown.
    while (running.load() == 0) std::this_thread::yield();
    throw std::runtime_error("the window was closed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(running.load(), 0) << "every worker joined";
  EXPECT_GE(gave_up.load(), 1);
  EXPECT_LE(gave_up.load(), 4) << "one row at a time per worker";
}
