#include "tests/own_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

// The server picks a free number itself and writes it once it listens, so nothing is probed and
// nothing is waited for but that line. It must not reset when its last client leaves: a client
// that comes during the reset is turned away, and tests close one connection and open the next.
OwnDisplay::OwnDisplay(const std::string& size) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    fcntl(ends[1], F_SETFD, 0);  // the server's, alone of the two ends
    const std::string fd = std::to_string(ends[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  std::string number;
  pollfd readable{ends[0], POLLIN, 0};
  char c;
  // The bound only ends a hang: a server that fails closes the pipe at once.
  while (poll(&readable, 1, 120000) == 1 && read(ends[0], &c, 1) == 1 && c != '\n') number += c;
  close(ends[0]);
  if (!number.empty()) name_ = ":" + number;
}

OwnDisplay::~OwnDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::string why_no_own_display() {
  return std::system("command -v Xvfb >/dev/null 2>&1") == 0 ? "" : "no Xvfb (scripts/test installs it)";
}
