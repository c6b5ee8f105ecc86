/*
 * Spreads a run's indices over a fixed set of threads, the caller among them. run publishes the
 * task under the mutex and raises generation_, and then everyone draws indices from next_ until
 * they pass count. The members hold one run at a time, so runs must not overlap or nest.
 */
#include "explore/workers.h"

// Every worker takes part in every run that wakes them, so that none is left from one run to
// take indices of the next.
Workers::Workers(int threads) {
  for (int t = 1; t < threads; ++t) threads_.emplace_back([this] { loop(); });
}

Workers::~Workers() {
  {
    // Set under the mutex, so that a worker between its test and its sleep cannot miss it.
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void Workers::drain(const std::function<void(int)>& task, int count) {
  for (int i = next_.fetch_add(1); i < count; i = next_.fetch_add(1)) task(i);
}

void Workers::loop() {
  long seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Comparing generations ignores spurious wakes and still catches a run published before this
    // thread first waited.
    wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
    if (quit_) return;
    seen = generation_;
    const std::function<void(int)>* task = task_;
    const int count = count_;
    lock.unlock();
    drain(*task, count);
    lock.lock();
    if (++finished_ == static_cast<int>(threads_.size())) done_.notify_all();
  }
}

void Workers::run(int count, const std::function<void(int)>& task) {
  if (count <= 0) return;
  if (threads_.empty() || count == 1) {
    for (int i = 0; i < count; ++i) task(i);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_.store(0);
    finished_ = 0;
    ++generation_;
  }
  wake_.notify_all();
  drain(task, count);
  std::unique_lock<std::mutex> lock(mutex_);
  // Waits for the workers, not just the indices, because task_ points at the caller's argument.
  done_.wait(lock, [&] { return finished_ == static_cast<int>(threads_.size()); });
}
