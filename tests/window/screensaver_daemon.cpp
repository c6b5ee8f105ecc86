/*
 * Runs a program as an unprivileged user against the installed hack and observes the hack from
 * outside. `install_for` builds the tree for the account that `daemon_account` picked, and
 * `spawn_as` starts the program in a process group that `end_group` later signals as a whole. What
 * the hack does is read from /proc by executable path, from its wait status and from screenshots.
 * `spawn_as` also makes the test process adopt orphans, which lets `wait_for_end` learn the exit
 * status of a process it did not fork.
 */
#include "tests/window/screensaver_daemon.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support.h"

using namespace std::chrono_literals;

Account daemon_account() {
  if (geteuid() != 0) return {getuid(), getgid(), false};
  const passwd* nobody = getpwnam("nobody");
  // Still root with `switched` false: `prepare` in the tests takes this pair as the reason to
  // skip.
  if (!nobody) return {0, 0, false};
  return {nobody->pw_uid, nobody->pw_gid, true};
}

std::string missing_tools(const std::vector<std::string>& tools) {
  std::string missing;
  for (const std::string& tool : tools)
    if (std::system(("command -v '" + tool + "' >/dev/null 2>&1").c_str()) != 0) missing += (missing.empty() ? "" : ", ") + tool;
  return missing;
}

bool install_for(const Account& account, const std::string& name, HackInstall& install) {
  namespace fs = std::filesystem;
  install.base = temporary_directory(name);
  install.prefix = install.base + "/usr";
  install.home = install.base + "/home";
  const std::string command = std::string("'" VELMORIX_CMAKE "' --install '" VELMORIX_BUILD_DIR "' --prefix '") +
                              install.prefix + "' >/dev/null";
  if (std::system(command.c_str()) != 0) return false;
  fs::create_directories(install.home);
  // The account reads the program and the test's scripts, and writes only its home.
  if (std::system(("chmod -R a+rX '" + install.base + "'").c_str()) != 0) return false;
  // The chmod reaches only `base` and below, so every directory above it must already let others
  // pass. For /tmp/x this checks /tmp and stops at /, which has no relative path.
  for (fs::path up = fs::path(install.base).parent_path(); up.has_relative_path(); up = up.parent_path())
    if ((fs::status(up).permissions() & fs::perms::others_exec) == fs::perms::none) return false;
  return !account.switched || chown(install.home.c_str(), account.uid, account.gid) == 0;
}

pid_t spawn_as(const Account& account, const std::vector<std::string>& argv,
               const std::map<std::string, std::string>& environment, const std::string& log) {
  // A hack whose daemon dies first is reparented here instead of to init, so its status can still
  // be collected.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  std::vector<std::string> words;
  if (account.switched)
    words = {"setpriv", "--reuid=" + std::to_string(account.uid), "--regid=" + std::to_string(account.gid),
             "--clear-groups"};
  words.insert(words.end(), argv.begin(), argv.end());
  // Built before the fork, since the child's argument and environment arrays only point into these
  // strings.
  std::vector<std::string> pairs;
  for (const auto& [name, value] : environment) pairs.push_back(name + "=" + value);
  // A sanitizer build of the hack keeps the test run's settings.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) pairs.push_back(std::string(name) + "=" + value);
  pid_t pid = fork();
  if (pid == 0) {
    // The child becomes leader of a new process group whose id is its pid, which is what
    // `end_group` relies on when it signals `-leader`.
    setsid();
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> args, env;
    for (std::string& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    for (std::string& p : pairs) env.push_back(p.data());
    env.push_back(nullptr);
    // The lookup of `args[0]` uses the PATH of the test process, not the one in `env`.
    execvpe(args[0], args.data(), env.data());
    // `_exit` skips the exit handlers and stdio buffers copied from the parent.
    _exit(127);
  }
  return pid;
}

void end_group(pid_t leader) {
  // A failed fork leaves -1 here, and negating 0 or -1 would signal the test's own group or
  // process 1.
  if (leader <= 0) return;
  kill(-leader, SIGTERM);
  // 20 rounds of 50 ms make the second of grace.
  for (int i = 0; i < 20; ++i) {
    if (waitpid(leader, nullptr, WNOHANG) == leader) return;
    std::this_thread::sleep_for(50ms);
  }
  kill(-leader, SIGKILL);
  waitpid(leader, nullptr, 0);
}

namespace {

// The state letter of /proc/PID/stat, or 0 if there is no such process.
char state_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(in, text);
  // The command name stands in parentheses and may itself hold spaces or ")", so the last one
  // counts: in "12 (a) b) S 1" the state is two characters after it, "S".
  std::size_t paren = text.rfind(')');
  return paren == std::string::npos || paren + 2 >= text.size() ? 0 : text[paren + 2];
}

std::vector<std::string> nul_separated(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> words;
  for (std::string word; std::getline(in, word, '\0');) words.push_back(word);
  return words;
}

}  // namespace

std::vector<pid_t> processes_of(const std::string& binary) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path wanted = fs::canonical(binary, error);
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code unreadable;
    // A failed read gives an empty path, which would equal `wanted` if that could not be resolved
    // either; hence the second test.
    if (fs::read_symlink(entry.path() / "exe", unreadable) != wanted || unreadable) continue;
    const pid_t pid = std::stoi(name);
    if (state_of(pid) != 'Z' && state_of(pid) != 0) found.push_back(pid);
  }
  return found;
}

std::vector<std::string> command_line_of(pid_t pid) { return nul_separated("/proc/" + std::to_string(pid) + "/cmdline"); }

std::string environment_of(pid_t pid, const std::string& name) {
  // The "=" belongs to the prefix, so that HOME does not match HOMEDIR=. An unset variable, an
  // empty one and an unreadable process all give "".
  for (const std::string& pair : nul_separated("/proc/" + std::to_string(pid) + "/environ"))
    if (pair.rfind(name + "=", 0) == 0) return pair.substr(name.size() + 1);
  return "";
}

pid_t wait_for_process(const std::string& binary, std::chrono::milliseconds patience) {
  for (auto end = std::chrono::steady_clock::now() + patience; std::chrono::steady_clock::now() < end;) {
    std::vector<pid_t> found = processes_of(binary);
    if (!found.empty()) return found.front();
    std::this_thread::sleep_for(50ms);
  }
  return -1;
}

Ending wait_for_end(pid_t pid, std::chrono::milliseconds patience, const std::function<bool()>& signalled) {
  Ending ending;
  const auto start = std::chrono::steady_clock::now();
  auto since = start;
  // Without a callback there is no signal to look for, so `since` stays at `start` and both
  // durations come out equal.
  bool seen = !signalled;
  while (std::chrono::steady_clock::now() < start + patience) {
    // Asked before the wait, so a signal and an end within one round are both noted. With the
    // signal seen at 3000 ms and the end at 3400 ms, `after` is 3400 and `after_signal` 400.
    if (!seen && signalled()) {
      seen = true;
      since = std::chrono::steady_clock::now();
    }
    int status = 0;
    // 0 means a child still running. The answer can change from ECHILD to a real status between
    // rounds, once the parent has died and the process is adopted.
    const pid_t waited = waitpid(pid, &status, WNOHANG);
    if (waited == pid) {
      ending.gone = ending.status_known = true;
      ending.status = status;
    } else if (waited < 0 && errno == ECHILD) {
      // Another process's child; its parent waits for it.
      const char state = state_of(pid);
      ending.gone = state == 0 || state == 'Z';
    }
    if (ending.gone) break;
    std::this_thread::sleep_for(10ms);
  }
  const auto now = std::chrono::steady_clock::now();
  ending.after = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
  ending.after_signal = std::chrono::duration_cast<std::chrono::milliseconds>(now - since);
  return ending;
}

std::string describe(const Ending& ending) {
  if (!ending.gone) return "still running after " + std::to_string(ending.after.count()) + " ms";
  std::string how = "ended after " + std::to_string(ending.after.count()) + " ms (" +
                    std::to_string(ending.after_signal.count()) + " ms after the signal)";
  if (!ending.status_known) return how + ", waited for by its parent";
  if (WIFEXITED(ending.status)) return how + " with exit code " + std::to_string(WEXITSTATUS(ending.status));
  return how + " killed by signal " + std::to_string(WTERMSIG(ending.status));
}

Screenshot screenshot_of(const std::string& display, const std::string& window, const std::string& path) {
  Screenshot shot;
  // A shot left from an earlier call must not pass for this one if the capture fails.
  std::remove(path.c_str());
  // xwd reads the window as it is; import would want the pointer, which a locker holds.
  std::system(("DISPLAY=" + display + " timeout 10 xwd -silent -id " + window + " 2>/dev/null | convert xwd:- png:'" +
               path + "' 2>/dev/null")
                  .c_str());
  read_rgb_png(path, shot);
  return shot;
}

int lit_pixels(const Screenshot& shot, int x0, int y0, int x1, int y1) {
  int lit = 0;
  // Clamping lets callers pass a rectangle that reaches past the edges, such as a box widened by 2
  // pixels; an empty shot counts 0.
  for (int y = std::max(y0, 0); y < std::min(y1, shot.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, shot.width); ++x) {
      const unsigned char* p = &shot.pixels[(std::size_t(y) * shot.width + x) * 3];
      // The sum of the three channels decides: 8, 8, 8 is still black, 9, 8, 8 is lit.
      lit += p[0] + p[1] + p[2] > 24;
    }
  return lit;
}

