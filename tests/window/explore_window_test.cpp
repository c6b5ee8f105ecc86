// The atlas's window on an X display of its own, driven by xdotool: the wheel zooms, a drag
// pans, a click pins, s writes a poster that decodes, and Esc ends it with status 0.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "tests/explore/explore_support.h"
#include "tests/own_display.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs one xdotool call through the shell and reports whether it exited with 0; `timeout 10` turns
// a hung call into a failure instead of a stalled test.
bool xdotool(const std::string& display, const std::string& args) {
  return std::system(("DISPLAY=" + display + " timeout 10 xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

// The --region of the n-th printed map command, or empty.
std::string printed_region(const std::string& out, int n) {
  // The whole output is rescanned on each call, so n counts from 1 since the program started, not
  // since the last call.
  std::istringstream lines(out);
  int seen = 0;
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("--region=");
    // `++seen` comes last so that short-circuiting counts only lines holding both marks; a map
    // line without a region does not use up a number.
    if (line.find("--colours=map") == std::string::npos || at == std::string::npos || ++seen != n) continue;
    // "--region=" is 9 characters long, hence both nines. When the region ends its line, find
    // gives npos, the length comes out huge, and substr stops at the line's end.
    return line.substr(at + 9, line.find(' ', at) - at - 9);
  }
  return {};
}

// The difference of the region's first two numbers: "-2,1,-1,1" gives 3. An empty region leaves
// the zeros and gives 0, which would pass a "less than" check, so callers first wait for a
// non-empty one.
double width_of(const std::string& region) {
  double v[4] = {};
  std::sscanf(region.c_str(), "%lf,%lf,%lf,%lf", &v[0], &v[1], &v[2], &v[3]);
  return v[1] - v[0];
}

class ExploreWindow : public ExploreRun {
 protected:
  void SetUp() override {
    // A skip returns from SetUp and the test body does not run, but TearDown still does, so it
    // must cope with a null display_ and a pid_ of -1.
    if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    ExploreRun::SetUp();
    display_ = std::make_unique<OwnDisplay>("1024x768x24");
    ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
  }
  void TearDown() override {
    // The guard matters: kill with -1 would signal every process this user may signal. A positive
    // pid_ means the child has not been reaped yet.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    display_.reset();
    ExploreRun::TearDown();
  }

  // Forks and execs without a shell between, so pid_ is the very process that window() searches by
  // and the test waits for. Its stdout and stderr go to out.txt and err.txt, which the test polls.
  void start(const std::vector<std::string>& options) {
    std::vector<std::string> args = program_command();
    args.push_back("explore");
    args.insert(args.end(), options.begin(), options.end());
    const std::string out = file("out.txt"), err = file("err.txt"), display = "DISPLAY=" + display_->name();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
      ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      // These pointers reach into the strings of `args`, which must stay unchanged until execv;
      // the closing null marks the list's end.
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::putenv(const_cast<char*>(display.c_str()));
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }

  // Polls `done` about every 50 ms and returns false once the deadline passes. The clock is read
  // only between calls, so a slow `done` can overrun it.
  template <class Done>
  bool within_patience(Done done) {
    for (auto end = Clock::now() + std::chrono::seconds(20) * patience_factor(); Clock::now() < end;) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // Retries the search until a visible window of this process appears, since it may open well
  // after the fork; returns "" if none does in time.
  std::string window() {
    std::string id;
    within_patience([&] {
      FILE* p = ::popen(("DISPLAY=" + display_->name() + " xdotool search --onlyvisible --pid " + std::to_string(pid_) +
                         " --name '^VELMORIX' 2>/dev/null").c_str(), "r");
      char line[64] = {};
      // Only the first id found is kept, and strtok cuts the newline that fgets leaves, which
      // would otherwise split the later shell commands.
      if (p && std::fgets(line, sizeof line, p)) id = std::strtok(line, "\n");
      if (p) ::pclose(p);
      return !id.empty();
    });
    return id;
  }

  // Empty on success, so that EXPECT_EQ(x(...), "") shows the failed command in its message.
  std::string x(const std::string& args) { return xdotool(display_->name(), args) ? "" : "xdotool " + args + " failed"; }

  std::unique_ptr<OwnDisplay> display_;
  pid_t pid_ = -1;
};

}  // namespace

TEST_F(ExploreWindow, TheWheelZoomsADragPansAClickPinsSWritesAPosterAndEscEnds) {
  start({"--size=800x500", "--stats", "--posters=" + file("posters"), "--history=" + file("history")});
  std::filesystem::create_directory(file("posters"));
  const std::string id = window();
  ASSERT_FALSE(id.empty()) << file_contents(file("err.txt"));
  // Its loop is running once it reports its first second.
  ASSERT_TRUE(within_patience([&] { return file_contents(file("err.txt")).find("frames=") != std::string::npos; }));
  auto printed = [&](int n) { return printed_region(file_contents(file("out.txt")), n); };
  // Button 4 is the wheel turned up in X, so this is four notches at one point.
  EXPECT_EQ(x("mousemove --window " + id + " 200 240 click 4 click 4 click 4 click 4"), "");
  EXPECT_EQ(x("key --window " + id + " m"), "");
  ASSERT_TRUE(within_patience([&] { return !printed(1).empty(); })) << file_contents(file("err.txt"));
  // The limit is 6.0 / 1.5 = 4, so the four notches together must bring the width below 4.
  EXPECT_LT(width_of(printed(1)), 6.0 / 1.5) << printed(1);
  // One xdotool call holds button 1 down across two moves, ending 100 pixels right of and 20 below
  // the press.
  EXPECT_EQ(x("mousemove --window " + id + " 200 240 mousedown 1 mousemove --window " + id +
              " 230 250 mousemove --window " + id + " 300 260 mouseup 1"), "");
  EXPECT_EQ(x("key --window " + id + " m"), "");
  ASSERT_TRUE(within_patience([&] { return !printed(2).empty(); }));
  EXPECT_NE(printed(2), printed(1)) << "the drag moved the view";
  EXPECT_NEAR(width_of(printed(2)), width_of(printed(1)), 1e-9) << "and kept its size";
  EXPECT_EQ(x("mousemove --window " + id + " 150 150 click 1"), "");
  ASSERT_TRUE(within_patience([&] { return file_contents(file("history")).find("--a=") != std::string::npos; }));
  EXPECT_EQ(x("key --window " + id + " s"), "");
  ASSERT_TRUE(within_patience([&] { return file_contents(file("out.txt")).find("--look=smooth") != std::string::npos; }));
  Picture poster;
  EXPECT_TRUE(read_picture(file("posters/explore-0003.png"), poster));
  EXPECT_EQ(poster.kind, PngKind::Rgb16);
  // The result is ignored on purpose; the exit status below decides.
  x("key --window " + id + " Escape");  // the window may go before xdotool is done with it
  int status = -1;
  // With WNOHANG, waitpid gives 0 while the program still runs and its pid once it has ended, so
  // the polling never blocks.
  ASSERT_TRUE(within_patience([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }));
  // The child is reaped, so its number may be reused; -1 keeps TearDown from killing a stranger.
  pid_ = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << file_contents(file("err.txt"));
}
