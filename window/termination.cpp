// The end asked for by a signal.
#include "window/termination.h"

#include <signal.h>

#include <atomic>

namespace {

std::atomic<bool> requested{false};
// The handler may interrupt any thread, so the store must not take a lock the interrupted code
// could already hold.
static_assert(std::atomic<bool>::is_always_lock_free);

void on_signal(int) { requested.store(true, std::memory_order_relaxed); }

}  // namespace

void catch_termination() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  // Restartable system calls cut short by a signal resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool termination_requested() { return requested.load(std::memory_order_relaxed); }
