// The history of automatic pictures, through the velmorix binary, headless.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "tests/window/window_run.h"
#include "tests/support.h"

namespace {

// Two pictures shown with their summaries, then a third ended by Esc; paced, so that the
// virtual clock, and with it the search's seed, moves on between them.
const std::vector<std::string> three_pictures{
    "--headless", "--clock=1700000000", "--speed=30000",
    "--keys=<idle 100000><Backspace><idle 1>x<idle 100000><Backspace><idle 1>x<idle 100000><Esc>", "a"};

// The extra options come after the "a", and the shared list is copied, so each test starts from
// the same arguments.
RunResult run_three_pictures(const std::vector<std::string>& more) {
  std::vector<std::string> arguments = three_pictures;
  arguments.insert(arguments.end(), more.begin(), more.end());
  return run_velmorix(arguments);
}

// A file that cannot be opened gives no lines rather than an error, so a missing history shows up
// as a wrong count in the tests.
std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "--formula=gamma --a=-2.5 ..." as {formula: gamma, a: -2.5, ...}.
std::map<std::string, std::string> options_of(const std::string& line) {
  std::map<std::string, std::string> options;
  std::istringstream words(line);
  for (std::string word; words >> word;) {
    std::size_t equals = word.find('=');
    // Splits at the first '='. In "--a=-2.5" it is at position 3, so the name is the one character
    // from position 2 and the value is "-2.5". Words without the dashes or the '=' are passed
    // over.
    if (word.rfind("--", 0) == 0 && equals != std::string::npos)
      options[word.substr(2, equals - 2)] = word.substr(equals + 1);
  }
  return options;
}

std::string summary_number(const char* format, const std::string& value) {
  char text[64];
  std::snprintf(text, sizeof text, format, std::strtod(value.c_str(), nullptr));
  return text;
}

// The text screens among the dumps, in the order they were written.
std::vector<std::string> text_dumps(const std::string& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  // The order of a directory listing is unspecified; the tests pair the summaries with the
  // history's lines by position.
  std::sort(files.begin(), files.end());
  std::vector<std::string> texts;
  for (const auto& file : files) texts.push_back(file_contents(file.string()));
  return texts;
}

// Sets an environment variable for the test's own runs of the program, and puts it back.
class ScopedVariable {
 public:
  // The old value is copied before setenv, which may invalidate the pointer that getenv returned.
  // old_ stays empty if the variable was not set, which is not the same as set to an empty string.
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  // A variable that did not exist before is removed again, not left empty.
  ~ScopedVariable() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(PictureHistory, OneLinePerAutomaticPictureWithTheOptionsItWasDrawnWith) {
  std::string dir = temporary_directory("history-run");
  // Nothing here creates the folder "kept", so the program has to.
  std::string history = dir + "/kept/history";
  RunResult result = run_three_pictures({"--dump=" + dir + "/dumps", "--history=" + history});
  ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
  EXPECT_EQ(result.stderr_text, "");
  std::vector<std::string> lines = lines_of(history);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0], lines[1]) << "pictures of their own, so that a line kept for the wrong one shows";
  std::vector<std::string> summaries;
  for (const std::string& text : text_dumps(dir + "/dumps"))
    if (text.find("Parameters of the preceding image:") != std::string::npos) summaries.push_back(text);
  // One fewer than the lines: the third picture is ended by Esc, not by Backspace, and shows no
  // summary.
  ASSERT_EQ(summaries.size(), 2u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::map<std::string, std::string> options = options_of(lines[i]);
    for (const char* name : {"formula", "a", "b", "x0", "y0", "window", "colours", "background"})
      EXPECT_EQ(options.count(name), 1u) << name << " in " << lines[i];
    // The third line has no summary to compare with, but its options were still checked above.
    if (i >= summaries.size()) continue;
    std::string formula = options["formula"];
    // The history writes the formula in small letters and the summary with a capital: "gamma"
    // becomes "Gamma".
    if (!formula.empty()) formula[0] = static_cast<char>(formula[0] - 'a' + 'A');
    const std::string& summary = summaries[i];
    EXPECT_NE(summary.find("Formula: " + formula), std::string::npos) << lines[i] << "\n" << summary;
    EXPECT_NE(summary.find("a:    " + summary_number("% .12f", options["a"])), std::string::npos) << lines[i] << "\n" << summary;
    EXPECT_NE(summary.find("b:    " + summary_number("% .12f", options["b"])), std::string::npos) << lines[i] << "\n" << summary;
    // No blank in the format here: the summary keeps no place for a sign before x0.
    EXPECT_NE(summary.find("x0: " + summary_number("%.12f", options["x0"])), std::string::npos) << lines[i] << "\n" << summary;
  }
}

TEST(PictureHistory, AHistoryThatCannotBeKeptIsSaidOnceAndThePicturesGoOn) {
  std::string dir = temporary_directory("history-lost");
  // A plain file where the history's folder should be makes opening it fail with "Not a
  // directory".
  std::ofstream(dir + "/file") << "not a folder";
  RunResult result = run_three_pictures({"--dump=" + dir + "/dumps", "--history=" + dir + "/file/history"});
  EXPECT_EQ(result.exit_code, 0);
  // The whole of standard error is compared, so a second message for the second or third picture
  // would fail.
  EXPECT_EQ(result.stderr_text,
            "velmorix: cannot keep the picture history in " + dir + "/file/history: Not a directory\n");
  int summaries = 0;
  for (const std::string& text : text_dumps(dir + "/dumps"))
    summaries += text.find("Parameters of the preceding image:") != std::string::npos;
  EXPECT_EQ(summaries, 2) << "the pictures went on";
}

TEST(PictureHistory, HeadlessKeepsNoneUnlessAsked) {
  std::string home = temporary_directory("history-home"), state = temporary_directory("history-state");
  // Both variables point to empty folders, since by the XDG convention the state folder falls back
  // to one under HOME when XDG_STATE_HOME is not set. The program inherits them, and they are put
  // back when the test ends.
  ScopedVariable home_variable("HOME", home), state_variable("XDG_STATE_HOME", state);
  RunResult result = run_velmorix({"--headless", "--clock=1700000000", "--keys=<idle 100000><Esc>", "a"});
  EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
  EXPECT_TRUE(std::filesystem::is_empty(home));
  EXPECT_TRUE(std::filesystem::is_empty(state));
}

TEST(PictureHistory, TheWindowKeepsItInTheStateFolder) {
  if (const std::string why = why_no_own_display(); !why.empty()) GTEST_SKIP() << why;
  // Declared before the run, and so destroyed after it: the display outlasts the object that uses
  // it.
  OwnDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  std::string dir = temporary_directory("history-window");
  WindowRun run(display.name(), dir, {"a"});  // XDG_STATE_HOME is the run's folder
  ASSERT_TRUE(run.find_window());
  run.keys({"Escape"});  // read only while a picture is drawn, after its line was kept
  ASSERT_EQ(run.exit_code(), 0);
  std::vector<std::string> lines = lines_of(dir + "/velmorix/history");
  // One picture was begun before Escape, so there is one line, although the picture was not drawn
  // to its end by choice of the script.
  ASSERT_EQ(lines.size(), 1u);
  // rfind from position 0 can match only at the very start, so this asks whether the line begins
  // with the formula.
  EXPECT_EQ(lines[0].rfind("--formula=", 0), 0u) << lines[0];
}
