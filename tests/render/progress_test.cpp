// The progress bar, drawn in a child whose stderr is a terminal or a pipe: only a terminal not
// asked to be quiet gets it, and its line is ended.
#include "render/progress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the child's stderr received: the reading end of a terminal or of a pipe.
std::string bar_output(bool terminal, bool quiet) {
  int reader = -1, writer = -1;
  if (terminal) {
    reader = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (reader < 0 || ::grantpt(reader) != 0 || ::unlockpt(reader) != 0) return "no terminal";
    writer = ::open(::ptsname(reader), O_RDWR | O_NOCTTY);
  } else {
    int ends[2];
    if (::pipe(ends) != 0) return "no pipe";
    reader = ends[0];
    writer = ends[1];
  }
  const pid_t child = ::fork();
  if (child < 0) return "no child";
  if (child == 0) {
    ::dup2(writer, 2);
    progress_start("counting", "points", 4000, quiet);
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
      workers.emplace_back([] {
        for (int i = 0; i < 1000; ++i) progress_add(1);
      });
    for (auto& w : workers) w.join();
    progress_end();
    ::_exit(0);
  }
  ::close(writer);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) text.append(buffer, n);  // EIO once the terminal's child is gone
  ::close(reader);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "[the child failed]";
  return text;
}

TEST(ProgressTest, OnlyATerminalNotAskedToBeQuietGetsTheBar) {
  const std::string bar = bar_output(true, false);
  EXPECT_EQ(bar.rfind("\rvelmorix: counting [", 0), 0u) << bar;
  const std::string last = bar.substr(bar.rfind('\r', bar.size() - 3));
  EXPECT_NE(last.find("[####################] 100%"), std::string::npos) << bar;
  EXPECT_NE(last.find("points/s"), std::string::npos) << bar;
  EXPECT_EQ(bar.substr(bar.size() - 2), "\r\n");  // the terminal's line end for '\n'
  // Each drawing of the line fits in 80 columns, so that it never wraps.
  for (std::size_t at = 0; (at = bar.find('\r', at)) != std::string::npos; ++at) {
    const std::size_t next = bar.find('\r', at + 1);
    EXPECT_LT((next == std::string::npos ? bar.size() : next) - at - 1, 80u) << bar;
  }
  EXPECT_EQ(bar_output(true, true), "");
  EXPECT_EQ(bar_output(false, false), "");
}

}  // namespace
