#pragma once
// A few threads kept for the whole session, so that a frame's work starts without making any.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class Workers {
 public:
  explicit Workers(int threads);  // 1: all on the caller's thread
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int threads() const { return static_cast<int>(threads_.size()) + 1; }
  // Calls task(i) for i in [0, count), spread over the threads; returns when all are done.
  void run(int count, const std::function<void(int)>& task);

 private:
  void loop();
  void drain(const std::function<void(int)>& task, int count);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* task_ = nullptr;
  int count_ = 0, finished_ = 0;  // of this run; the workers done with it
  long generation_ = 0;
  std::atomic<int> next_{0};
  bool quit_ = false;
};
