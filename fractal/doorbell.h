#pragma once
// A sleep until a condition holds, for threads that share it through atomics. Whoever makes the
// condition true rings; the ring locks and wakes only when someone sleeps, since under Wine
// every lock that waits and every wake is a round trip through the wineserver.
#include <atomic>
#include <condition_variable>
#include <mutex>

class Doorbell {
 public:
  // Returns once ready() holds; ready() reads the shared state through seq_cst atomics.
  template <class Ready>
  void wait(Ready ready) {
    if (ready()) return;
    std::unique_lock lock(mutex_);
    sleepers_.fetch_add(1);  // before ready() looks again: a ringer after a change then sees it
    cv_.wait(lock, ready);
    sleepers_.fetch_sub(1);
  }

  // After a seq_cst store that may make a sleeper's condition true.
  void ring() {
    if (sleepers_.load() == 0) return;
    { std::lock_guard lock(mutex_); }  // a sleeper between its last look and its wait is in it now
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::atomic<int> sleepers_{0};
};
