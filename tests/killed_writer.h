#pragma once
// A child killed while it writes: it arms the handlers that remove half-written files, writes,
// says so and waits; the test looks at what is on the disk meanwhile, then kills it.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/partial_file.h"

// What the child is to write; it calls `wait_here`, which never returns, while its file is half
// written (returning instead, it ends the child with status 21).
using HalfWrite = std::function<void(const std::function<void()>& wait_here)>;

// Runs `write` in a child, then `while_written` here while the child waits, then ends the
// child with `signal`. True when that signal ended it.
inline bool killed_while_writing(int signal, const HalfWrite& write, const std::function<void()>& while_written) {
  int ready[2];
  if (::pipe(ready) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::close(ready[0]);
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT's default action dumps one
    ::signal(signal, SIG_DFL);           // the tests may run with it ignored
    remove_partial_file_on_signals();
    write([&ready] {
      if (::write(ready[1], "r", 1) != 1) ::_exit(22);
      for (;;) ::pause();
    });
    ::_exit(21);
  }
  ::close(ready[1]);
  char byte = 0;
  const bool told = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  if (told) while_written();
  int status = 0;
  const bool killed = ::kill(child, told ? signal : SIGKILL) == 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return told && killed && WIFSIGNALED(status) && WTERMSIG(status) == signal;
}
