/*
 * Forks a program and follows it by waitpid. Once running() has reaped the child it sets exited_,
 * after which signal() and the destructor leave the process id alone, since the system may have
 * given it to another process.
 */
#include "tests/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

ChildProcess::ChildProcess(std::vector<std::string> argv, const std::function<void()>& prepare) {
  std::vector<char*> words;
  for (std::string& word : argv) words.push_back(word.data());
  words.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    prepare();
    execvp(words[0], words.data());
    _exit(127);
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ <= 0 || exited_) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

void ChildProcess::signal(int number) {
  if (pid_ > 0 && !exited_) kill(pid_, number);
}

bool ChildProcess::running() {
  int status = 0;
  if (pid_ > 0 && !exited_ && waitpid(pid_, &status, WNOHANG) == pid_) {
    exited_ = true;
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return pid_ > 0 && !exited_;
}

int ChildProcess::exit_code(std::chrono::milliseconds patience) {
  // running() is the loop's condition, so even with no patience a child that has already ended
  // yields its code.
  for (auto end = std::chrono::steady_clock::now() + patience; running();) {
    if (std::chrono::steady_clock::now() >= end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return code_;
}
