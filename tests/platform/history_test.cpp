// The history of automatic pictures: bounded, replaced whole, and quiet about all but one failure.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/history.h"
#include "tests/support.h"

namespace {

// A last line without its newline reads the same as one with it, and a missing file gives no
// lines.
std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);  // a CR the program wrote stays in the line
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void fill(const std::string& path, int lines) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < lines; ++i) out << "line " << i << '\n';
}

}  // namespace

TEST(History, KeepsTheNewestLinesAndNothingBeside) {
  struct Case {
    // Lines in the file before the append; -1 makes no file at all.
    int before;
    const char* first_after;
  };
  const Case cases[] = {
      {-1, "new"},  // no file yet
      {0, "new"},
      {3, "line 0"},
      {999, "line 0"},
      {1000, "line 1"},
      {1004, "line 5"},  // a longer one, from an older bound, is cut down
  };
  for (const Case& c : cases) {
    std::string dir = temporary_directory("history-bound");
    std::string path = dir + "/history";
    if (c.before >= 0) fill(path, c.before);
    std::string reason;
    ASSERT_TRUE(history_append(path, "new", reason)) << reason;
    std::vector<std::string> lines = lines_of(path);
    // The -1 of a missing file counts as no lines, so one line is expected there as for an empty
    // file.
    ASSERT_EQ(lines.size(), std::size_t(std::min(std::max(c.before, 0) + 1, history_lines))) << c.before;
    EXPECT_EQ(lines.front(), c.first_after) << c.before;
    EXPECT_EQ(lines.back(), "new") << c.before;
    // The one entry allowed in the folder is the history itself, so a temporary file left by the
    // replacement would be counted.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no file left beside it";
  }
}

TEST(History, MakesItsFoldersAndEndsAnUnfinishedLastLine) {
  std::string dir = temporary_directory("history-folders");
  std::string path = dir + "/state/velmorix/history";
  std::string reason;
  ASSERT_TRUE(history_append(path, "one", reason)) << reason;
  // The stream is a temporary, closed at the end of this statement, so "two" is on the disk before
  // the next append. That append has to end the line first, or the file would hold "twothree".
  std::ofstream(path, std::ios::app) << "two";  // edited by hand, without its newline
  ASSERT_TRUE(history_append(path, "three", reason)) << reason;
  EXPECT_EQ(lines_of(path), (std::vector<std::string>{"one", "two", "three"}));
}

TEST(History, AHistoryThatCannotBeWrittenGivesTheReason) {
  std::string dir = temporary_directory("history-unwritable");
  std::ofstream(dir + "/file") << "not a folder";
  // Three obstacles: the parent is a plain file, a folder would have to be made below a plain
  // file, and the history's own name is a folder.
  for (const std::string& path : {dir + "/file/history", dir + "/file/deeper/history", dir}) {
    std::string reason;
    EXPECT_FALSE(history_append(path, "lost", reason)) << path;
    EXPECT_FALSE(reason.empty()) << path;
  }
  // The file in the way must come through untouched.
  EXPECT_EQ(lines_of(dir + "/file"), std::vector<std::string>{"not a folder"});
}

TEST(History, AFailureIsSaidOnceAndTheRunGoesOn) {
  std::string dir = temporary_directory("history-once");
  std::ofstream(dir + "/file") << "not a folder";
  PlatformConfig config;
  config.history_file = dir + "/file/history";
  power_on(config);
  ::testing::internal::CaptureStderr();
  // Three records fail alike, yet the text is compared whole below, so a second message would fail
  // the test. The return to this loop each time is the other half: a failed record does not end
  // the run.
  for (int i = 0; i < 3; ++i) history_record("--formula=gamma");
  std::string said = ::testing::internal::GetCapturedStderr();
  platform_stop();
  EXPECT_EQ(said, "velmorix: cannot keep the picture history in " + config.history_file + ": Not a directory\n");
}

TEST(History, WhichFile) {
  // The default configuration names no history file, and the empty path stands for keeping none.
  power_on();
  EXPECT_EQ(history_path(), "") << "headless keeps none unless asked";
  PlatformConfig config;
  config.history_file = "/somewhere/history";
  power_on(config);
  EXPECT_EQ(history_path(), "/somewhere/history");
  platform_stop();

  struct Case {
    const char* state_home;
    const char* home;
    const char* path;
  };
  // An absolute state folder wins, even without a home. Null, empty and relative ones all fall
  // back to .local/state under the home, and with no usable home either the path is empty.
  const Case cases[] = {
      {"/state", "/home/u", "/state/velmorix/history"},
      {nullptr, "/home/u", "/home/u/.local/state/velmorix/history"},
      {"", "/home/u", "/home/u/.local/state/velmorix/history"},
      {"relative", "/home/u", "/home/u/.local/state/velmorix/history"},  // not absolute: ignored
      {"/state", nullptr, "/state/velmorix/history"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(default_history_path(c.state_home, c.home), c.path)
        << (c.state_home ? c.state_home : "null") << ", " << (c.home ? c.home : "null");
}
