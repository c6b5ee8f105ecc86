#pragma once
// The real screen-saver daemons as the clients of the installed hack: a display of their own, the
// daemon run as an ordinary user, and the hack's process found and waited for.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/own_display.h"
#include "tests/window/window_run.h"

// Who runs the daemon: `nobody` when the tests run as root (XScreenSaver launches no hacks as
// root, and a locker runs as the one whose screen it locks), or else the user running the tests.
struct Account {
  uid_t uid;
  gid_t gid;
  bool switched;  // through setpriv
};
Account daemon_account();

// What is missing to run these tests, for the reason of the skip; empty when all is there.
std::string missing_tools(const std::vector<std::string>& tools);

// A directory tree the account can read, with a home it owns inside, and the program installed.
struct HackInstall {
  std::string base, prefix, home;
  std::string hack_dir() const { return prefix + "/libexec/xscreensaver"; }
  std::string binary() const { return prefix + "/bin/velmorix"; }
};
bool install_for(const Account& account, const std::string& name, HackInstall& install);

// Starts `argv` as the account in a session of its own, with only `environment`, and stdout and
// stderr to `log`. Orphans of it come to this process, which waits for them.
pid_t spawn_as(const Account& account, const std::vector<std::string>& argv,
               const std::map<std::string, std::string>& environment, const std::string& log);
// SIGTERM to the process group, then SIGKILL after a second, and waits for the leader.
void end_group(pid_t leader);

// The processes running this executable (zombies not counted).
std::vector<pid_t> processes_of(const std::string& binary);
// The process's command line and one variable of its environment.
std::vector<std::string> command_line_of(pid_t pid);
std::string environment_of(pid_t pid, const std::string& name);

// Waits up to `patience` for the first process of `binary` to appear.
pid_t wait_for_process(const std::string& binary, std::chrono::milliseconds patience);

// How a process ended: gone, and its wait status if it was this process's to wait for. `signalled`,
// if given, tells when the signal to end was sent, for `after_signal`.
struct Ending {
  bool gone = false;
  bool status_known = false;
  int status = 0;
  std::chrono::milliseconds after{0}, after_signal{0};
};
Ending wait_for_end(pid_t pid, std::chrono::milliseconds patience, const std::function<bool()>& signalled = {});
std::string describe(const Ending& ending);

// A screenshot of one window by its id (hex or decimal); width 0 if it could not be taken.
Screenshot screenshot_of(const std::string& display, const std::string& window, const std::string& path);
// Pixels brighter than black in a rectangle of the shot.
int lit_pixels(const Screenshot& shot, int x0, int y0, int x1, int y1);

