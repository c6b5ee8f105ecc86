#pragma once
// A program that a test starts as a child: killed and reaped when the test is done with it,
// if it still runs.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class ChildProcess {
 public:
  // `prepare` runs in the child before the program starts: its folder, environment, stderr.
  ChildProcess(std::vector<std::string> argv, const std::function<void()>& prepare);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  void signal(int number);
  bool running();
  // The exit code once it has ended, looking for as long as `patience`; -1 while it runs, and
  // for an end by a signal.
  int exit_code(std::chrono::milliseconds patience);

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int code_ = -1;
};
