// `velmorix render` end to end, through the binary: the posters against the program's own
// screens, the same bytes however the work is split, and what it refuses.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support.h"

namespace {

// Runs the built program as a separate process and judges the files it leaves: against dumps of
// the headless screen, against each other byte for byte, and by what outside decoders make of
// them. Most runs go through render(), which adds --quiet so that stderr is left to the messages;
// a test that needs a shell, GNU parallel or the process id builds its command itself. kinds holds
// four small posters, two attractors and two maps, which several tests draw again, with() adding
// the options of each run. Fresh directories let a test assert that nothing was left behind.
RunResult render(const std::vector<std::string>& options) {
  std::vector<std::string> arguments{"render", "--quiet"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return run_velmorix(arguments);
}

// The headless program's graphics dump number `picture` (the title's is 0) after `keys`.
IndexedPng screen_after(const std::string& keys, std::size_t picture) {
  const std::string dir = temporary_directory("render-screen");
  RunResult run = run_velmorix({"--headless", "--keys=" + keys, "--dump=" + dir});
  EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
  std::vector<std::filesystem::path> dumps;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".png") dumps.push_back(entry.path());
  // The iterator promises no order; sorting the names is what lets `picture` count the dumps, and
  // it relies on names that sort in the order of drawing.
  std::sort(dumps.begin(), dumps.end());
  IndexedPng png;
  // ASSERT_ needs a function that returns nothing, so the check is repeated as a condition to
  // guard the index. On failure the caller gets an empty picture.
  EXPECT_GT(dumps.size(), picture);
  if (dumps.size() > picture) {
    EXPECT_TRUE(read_indexed_png(dumps[picture].string(), png));
  }
  return png;
}

void expect_same_picture(const IndexedPng& poster, const IndexedPng& screen) {
  ASSERT_EQ(poster.width, screen.width);
  ASSERT_EQ(poster.height, screen.height);
  EXPECT_EQ(poster.palette, screen.palette) << "palette entry for palette entry";
  // The equal sizes asserted above let one index serve both pictures. Only the first difference is
  // located: at width 640, index 1300 is reported as (20, 2).
  std::size_t differences = 0, first = 0;
  for (std::size_t i = 0; i < poster.pixels.size(); ++i)
    if (poster.pixels[i] != screen.pixels[i] && differences++ == 0) first = i;
  EXPECT_EQ(differences, 0u) << "first at (" << first % poster.width << ", " << first / poster.width << ")";
}

}  // namespace

TEST(RenderCommand, OneOrbitIsTheScreensPictureAfterAsManySteps) {
  // Mode 101h, the Standard defaults, a key after 250,000 steps: the key is seen at the test
  // that follows the last of them. Each key behind it waits a test, or the picture's end
  // would read it with the first.
  const IndexedPng screen = screen_after(
      "t<Esc>bd<Enter><Enter>aaaa<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>a<idle 249999>x<idle 1>x<idle 1>x<idle 1><Esc>q",
      1);
  const std::string out = temporary_directory("render-attractor") + "/poster.png";
  // The points must match the key script, where <idle 249999> goes with 250,000 steps, and the
  // size must match mode 101h, which is 640 by 480.
  RunResult run = render({"--orbits=1", "--points=250000", "--size=640x480", "-o", out});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  IndexedPng poster;
  ASSERT_TRUE(read_indexed_png(out, poster));
  expect_same_picture(poster, screen);
}

TEST(RenderCommand, AMapIsTheScreensMap) {
  // Mode 101h, a Gamma map after its scale bar's key; the next key comes with the test after
  // the last of its 480 rows.
  const IndexedPng screen = screen_after("t<Esc>bc<Enter><Enter>abax<idle 479>n<idle 1>mkj<Esc>q", 2);
  const std::string out = temporary_directory("render-map") + "/map.png";
  // Three threads draw the poster, so a fault in how they divide the map would show against the
  // screen as well.
  RunResult run = render({"--formula=gamma", "--colours=map", "--size=640x480", "--threads=3", "-o", out});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  IndexedPng poster;
  ASSERT_TRUE(read_indexed_png(out, poster));
  expect_same_picture(poster, screen);
}

namespace {

// Small posters of each kind, quick enough to draw several times.
const std::vector<std::vector<std::string>> kinds = {
    {"--formula=alpha", "--size=320x180", "--points=3000000", "--orbits=96"},
    {"--formula=gamma", "--look=smooth", "--supersample=2", "--size=200x150", "--points=2000000", "--orbits=64",
     "--colours=grey", "--background=light-grey"},
    {"--formula=standard", "--colours=map", "--size=160x90", "--region=-2,1,-1,2.5"},
    {"--formula=beta", "--colours=map", "--size=96x64", "--supersample=2"},
    // Framed on its figure by a first pass (--random's default), in a gradient of its own.
    {"--random", "--seed=20", "--look=smooth", "--size=240x135", "--points=2000000", "--orbits=64",
     "--colours=#102040,#ffcc00", "--gamma=3"},
};

// The options come by value, so kinds itself stays as it is. The additions go last: the full-disk
// test gives --size a second time and counts on the later one.
std::vector<std::string> with(std::vector<std::string> options, const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  return options;
}

std::string kind_name(const std::vector<std::string>& kind) {
  std::string name;
  // The blank after the last option keeps the name apart from the stderr text streamed behind it.
  for (const std::string& option : kind) name += option + ' ';
  return name;
}

}  // namespace

TEST(RenderCommand, TheSameBytesWhateverTheThreads) {
  for (const auto& kind : kinds) {
    const std::string dir = temporary_directory("render-threads");
    for (const char* threads : {"1", "15"}) {
      RunResult run = render(with(kind, {std::string("--threads=") + threads, "-o", dir + "/t" + threads + ".png"}));
      ASSERT_EQ(run.exit_code, 0) << kind_name(kind) << run.stderr_text;
    }
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files on a failure.
    EXPECT_TRUE(file_contents(dir + "/t1.png") == file_contents(dir + "/t15.png")) << kind_name(kind);
  }
  // Too large a grid for a grid of its own on each of 15 threads: they share one in bands.
  const std::string dir = temporary_directory("render-bands");
  // 5000 by 4000 is 20 million cells, which would be 300 million if each of 15 threads had its
  // own.
  for (const char* threads : {"1", "15"})
    ASSERT_EQ(render({"--size=5000x4000", "--points=3000000", "--orbits=64", std::string("--threads=") + threads, "-o",
                      dir + "/t" + threads + ".png"})
                  .exit_code,
              0);
  EXPECT_TRUE(file_contents(dir + "/t1.png") == file_contents(dir + "/t15.png"));
}

TEST(RenderCommand, SharesRunByGnuParallelMergeIntoTheSameBytes) {
  if (std::system("parallel --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU parallel is not installed";
  for (const auto& kind : kinds) {
    const std::string dir = temporary_directory("render-shares");
    RunResult whole = render(with(kind, {"-o", dir + "/whole.png"}));
    ASSERT_EQ(whole.exit_code, 0) << whole.stderr_text;
    // With this --halt, parallel stops the other jobs at the first failure and returns nonzero
    // itself, which the assertion below sees.
    std::string command = "cd '" + dir + "' && parallel --halt now,fail=1 " + program_shell_command() + " render --quiet";
    for (const std::string& option : kind) command += " '" + option + "'";
    // parallel puts 1, 2 and 3 for {}, giving --share=1/3 -o share1 and so on. The redirection is
    // the shell's and gathers the messages of all three jobs in the directory entered by cd.
    command += " --threads=2 --share={}/3 -o share{} ::: 1 2 3 2>errors";
    ASSERT_EQ(std::system(command.c_str()), 0) << kind_name(kind) << file_contents(dir + "/errors");
    // The shares are named out of order on purpose: the merge may not depend on their sequence.
    RunResult merged = render({"--merge", dir + "/share3", dir + "/share1", dir + "/share2", "-o", dir + "/merged.png"});
    ASSERT_EQ(merged.exit_code, 0) << kind_name(kind) << merged.stderr_text;
    EXPECT_TRUE(file_contents(dir + "/merged.png") == file_contents(dir + "/whole.png")) << kind_name(kind);
    // Share 2 is left out; the merge must say so and write nothing, rather than give a poster with
    // too few points.
    RunResult short_one = render({"--merge", dir + "/share1", dir + "/share3", "-o", dir + "/short.png"});
    EXPECT_EQ(short_one.exit_code, 2) << kind_name(kind);
    EXPECT_NE(short_one.stderr_text.find("missing"), std::string::npos) << short_one.stderr_text;
    EXPECT_FALSE(std::filesystem::exists(dir + "/short.png"));
  }
}

TEST(RenderCommand, MergedSharesTakeANewToneAndNothingElse) {
  const std::string dir = temporary_directory("render-merge-tone");
  const std::vector<std::string> counted{"--formula=gamma", "--look=period", "--size=200x150", "--points=2000000",
                                         "--orbits=64"};
  for (const char* share : {"1/2", "2/2"})
    ASSERT_EQ(render(with(counted, {std::string("--share=") + share, "-o", dir + "/s" + share[0]})).exit_code, 0);
  const std::vector<std::string> shares{dir + "/s1", dir + "/s2"};
  struct Case {
    std::vector<std::string> tone;
    int exit_code;
  };
  const Case cases[] = {
      {{"--look=smooth", "--colours=red-yellow", "--background=light-grey"}, 0},
      {{"--colours=grey"}, 0},
      {{"--size=400x300"}, 2},
      {{"--points=5"}, 2},
      {{"--colours=map"}, 2},
  };
  for (const Case& c : cases) {
    RunResult merged = render(with(with({"--merge"}, shares), with(c.tone, {"-o", dir + "/merged.png"})));
    EXPECT_EQ(merged.exit_code, c.exit_code) << kind_name(c.tone) << merged.stderr_text;
    if (c.exit_code != 0) {
      EXPECT_FALSE(std::filesystem::exists(dir + "/merged.png"));
      continue;
    }
    // The same bytes as the poster drawn whole in that tone.
    ASSERT_EQ(render(with(with(counted, c.tone), {"-o", dir + "/whole.png"})).exit_code, 0);
    EXPECT_TRUE(file_contents(dir + "/merged.png") == file_contents(dir + "/whole.png")) << kind_name(c.tone);
    std::filesystem::remove(dir + "/merged.png");
  }
  std::filesystem::remove_all(dir);
}

TEST(RenderCommand, APosterKeepsItsPictureForFrom) {
  for (const auto& kind : kinds) {
    const std::string dir = temporary_directory("render-from");
    ASSERT_EQ(render(with(kind, {"-o", dir + "/first.png"})).exit_code, 0) << kind_name(kind);
    RunResult again = render({"--from=" + dir + "/first.png", "-o", dir + "/again.png"});
    ASSERT_EQ(again.exit_code, 0) << again.stderr_text;
    EXPECT_TRUE(file_contents(dir + "/again.png") == file_contents(dir + "/first.png")) << kind_name(kind);
  }
  // Another size of the same picture: the window as asked, widened anew, never twice, and the
  // points as dense as they were (100000 on 400 x 100 are 7680 on 64 x 48).
  const std::string dir = temporary_directory("render-from-size");
  ASSERT_EQ(render({"--size=400x100", "--points=100000", "-o", dir + "/wide.png"}).exit_code, 0);
  ASSERT_EQ(render({"--from=" + dir + "/wide.png", "--size=64x48", "-o", dir + "/screen.png"}).exit_code, 0);
  ASSERT_EQ(render({"--size=64x48", "--points=7680", "-o", dir + "/direct.png"}).exit_code, 0);
  EXPECT_TRUE(file_contents(dir + "/screen.png") == file_contents(dir + "/direct.png"));
}

TEST(RenderCommand, RefusalsGetTheirExitCodeAndLeaveNoFile) {
  const std::string dir = temporary_directory("render-refusals");
  const std::string out = dir + "/out.png";
  // A share of a poster whose counts grid no machine holds: its merge is refused before the grid.
  const std::string huge = temporary_directory("render-refusals-huge") + "/huge.counts";
  std::ofstream(huge, std::ios::binary) << "VELMORIX-COUNTS 1\nwidth 1000000\nheight 1000000\nshare 1/1\npoints 5\n"
                                           "parameters --formula=standard --size=1000000x1000000 --look=period\n\n";
  struct Case {
    std::vector<std::string> options;
    int exit_code;
    const char* message;
  };
  const Case cases[] = {
      {{"--formula=delta", "-o", out}, 2, "--formula wants"},
      {{"--size=0x0", "-o", out}, 2, "--size wants"},
      {{"--size=1000000x1000000", "-o", out}, 2, "of memory, and this machine has"},
      {{"--share=9/8", "-o", out}, 2, "--share wants"},
      {{"--orbits=2", "--share=3/3", "-o", out}, 2, "leave some empty"},
      {{"--from=" + dir + "/none.png", "-o", out}, 2, "none.png"},
      {{"--merge", dir + "/none.counts", "-o", out}, 2, "none.counts"},
      {{"--size=64x48", "-o", dir + "/no/such/folder/out.png"}, 4, "no/such/folder"},
      {{"--colours=map", "--size=64x48", "-o", dir + "/no/such/folder/out.png"}, 4, "no/such/folder"},
      {{"--share=1/2", "--points=100000000000", "-o", dir + "/no/such/folder/out.counts"}, 4, "no/such/folder"},
      {{"--x0=1e308", "--size=64x48", "-o", out}, 2, "nothing to draw: the orbit leaves the finite numbers"},
      {{"--c=1e300", "--size=64x48", "-o", out}, 2, "nothing to draw"},
      {{"--window=0,1e-300,0,1e-300", "--size=64x48", "-o", out}, 2, "no point of the orbits falls inside the window"},
      {{"--orbits=1", "--points=100", "--size=64x48", "-o", out}, 2, "settles for 198 steps before it is drawn"},
      {{"--merge", dir + "/a.counts", "--size=64x48", "-o", out}, 2, "--size is fixed by the shares"},
      {{"--merge", huge, "-o", out}, 2, "1000000x1000000 poster needs"},
      {{"--random", "--formula=gamma", "-o", out}, 2, "--random chooses the formula"},
  };
  for (const Case& c : cases) {
    RunResult run = render(c.options);
    EXPECT_EQ(run.exit_code, c.exit_code) << kind_name(c.options) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(c.message), std::string::npos) << kind_name(c.options) << run.stderr_text;
    EXPECT_EQ(std::count(run.stderr_text.begin(), run.stderr_text.end(), '\n'), 1) << "one line: " << run.stderr_text;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir)) << "no file, partial or whole";
}

TEST(RenderCommand, AFullDiskOrAnEndingSignalLeavesNoPartialFile) {
  // A file size limit stands in for a full disk; the shell ignores SIGXFSZ so that the write fails.
  for (const auto& kind : {kinds[0], kinds[2]}) {
    const std::string dir = temporary_directory("render-full");
    std::string command = "trap '' XFSZ; ulimit -f 8; exec " + program_shell_command() + " render --quiet";
    for (const std::string& option : with(kind, {"--size=1200x900", "-o", dir + "/out.png"})) command += " '" + option + "'";
    const int status = std::system((command + " 2>'" + dir + ".err'").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << kind_name(kind) << file_contents(dir + ".err");
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << kind_name(kind);
  }
  // Each ending signal while it counts: the output is already open beside its name.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string dir = temporary_directory("render-signal");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT's default action dumps one
      ::signal(signal, SIG_DFL);         // an ignored signal would stay ignored through exec
      std::vector<std::string> words = program_command();
      for (const char* w : {"render", "--quiet", "--points=100000000000", "--size=320x200"}) words.push_back(w);
      words.push_back("-o");
      words.push_back(dir + "/out.png");
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    // Until the partial file is there: then the render is under way.
    while (std::filesystem::is_empty(dir)) std::this_thread::yield();
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    std::filesystem::remove_all(dir);
  }
}

namespace {

// The command's words as one shell command, each quoted.
std::string shell_words(const std::vector<std::string>& options) {
  std::string command = program_shell_command() + " render --quiet";
  for (const std::string& option : options) command += " '" + option + "'";
  return command;
}

}  // namespace

TEST(RenderCommand, EachKindOfOutputGetsThePoster) {
  // Nodes of the test's own only, in a folder of its own: never /dev.
  const std::string dir = temporary_directory("render-outputs");
  const std::vector<std::string> poster{"--size=64x48", "--points=20000"};
  ASSERT_EQ(render(with(poster, {"-o", dir + "/plain.png"})).exit_code, 0);
  const std::string expected = file_contents(dir + "/plain.png");
  ASSERT_FALSE(expected.empty());
  const bool root = geteuid() == 0;
  struct Case {
    const char* name;
    std::string make;     // shell commands in dir that make "out"
    std::string command;  // in dir; {} is the velmorix render command
    int exit_code;
    std::string left;     // what "ls -A" then shows
    bool same_bytes;      // in "got"
  };
  const Case cases[] = {
      {"-o - into a pipe", "", "{} -o - | cat > got", 0, "got", true},
      {"a FIFO", "mkfifo out", "cat out > got & {} -o out; wait", 0, "got out", true},
      {"a symlink", "echo old > target && ln -s target out", "{} -o out && cp out got", 0, "got out target", true},
      {"a device that takes all", "mknod out c 1 3", "{} -o out && test -c out", 0, "out", false},
      {"a device that is full", "mknod out c 1 7", "{} -o out 2>err; s=$?; test -c out && rm err; exit $s", 4, "out",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.make.rfind("mknod", 0) == 0 && !root) {
      std::printf("skipped \"%s\": mknod needs root\n", c.name);
      continue;
    }
    const std::string work = dir + "/case";
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::string command = c.command;
    command.replace(command.find("{}"), 2, shell_words(poster));
    const std::string script = "cd '" + work + "' && " + (c.make.empty() ? "" : c.make + " && ") + "(" + command + ")";
    const int status = std::system(script.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exit_code) << script << ": " << status;
    std::string left;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) left += (left.empty() ? "" : " ") + name;
    EXPECT_EQ(left, c.left) << "no hidden file, and a node stays a node";
    if (c.same_bytes) {
      EXPECT_TRUE(file_contents(work + "/got") == expected);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(RenderCommand, StandardOutputThatIsATerminalIsRefused) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const std::string dir = temporary_directory("render-terminal");
  const std::string command = "cd '" + dir + "' && " + shell_words({"--size=64x48", "-o", "-"}) + " >'" +
                              ptsname(terminal) + "' 2>err";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  EXPECT_NE(file_contents(dir + "/err").find("standard output, which is a terminal"), std::string::npos)
      << file_contents(dir + "/err");
  close(terminal);
  std::filesystem::remove_all(dir);
}

TEST(RenderCommand, IndependentDecodersReadThePosters) {
  const std::string dir = temporary_directory("render-decoders");
  for (std::size_t i = 0; i < kinds.size(); ++i)
    ASSERT_EQ(render(with(kinds[i], {"-o", dir + "/p" + std::to_string(i) + ".png"})).exit_code, 0);
  struct Decoder {
    const char* name;
    std::string command;  // {} is the file
  };
  // Each command has to turn a fault into a nonzero exit status. -regard-warnings makes identify
  // do so for warnings, and im.load() makes Pillow decode the pixels, since opening reads little
  // more than the header. The assert checks that the kept line is found.
  const Decoder decoders[] = {
      {"pngcheck", "pngcheck -q {}"},
      {"identify", "identify -regard-warnings {} >/dev/null"},
      {"python3", "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); im.load(); "
                  "assert 'velmorix' in im.info\" {}"},
  };
  for (const Decoder& d : decoders) {
    // A missing decoder counts as a failure, unlike a missing GNU parallel, which only skips its
    // test; the remaining decoders are still tried.
    if (std::system((std::string("command -v ") + d.name + " >/dev/null").c_str()) != 0) {
      ADD_FAILURE() << d.name << " is not installed";
      continue;
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      std::string command = d.command;
      command.replace(command.find("{}"), 2, "'" + dir + "/p" + std::to_string(i) + ".png'");
      EXPECT_EQ(std::system((command + " 2>&1").c_str()), 0) << d.name << ": " << kind_name(kinds[i]);
    }
  }
}

namespace {

// A file that is missing or empty gives an empty string, which the callers' comparisons then
// reject.
std::string first_line(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The options a poster keeps, read back with Pillow's independent reader.
std::string kept_line(const std::string& png) {
  const std::string out = png + ".line";
  const std::string command = "/usr/bin/python3 -c \"import sys; from PIL import Image; "
                              "open(sys.argv[2], 'w').write(Image.open(sys.argv[1]).info['velmorix'])\" '" +
                              png + "' '" + out + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return first_line(out);
}

}  // namespace

TEST(RenderCommand, RandomAndLastNameTheAutomaticPictures) {
  // Automatic mode's first picture, seeded from the clock it starts at, as its history keeps it.
  const std::string dir = temporary_directory("render-automatic");
  RunResult automatic = run_velmorix({"--headless", "--clock=1000", "--history=" + dir + "/history",
                                      "--keys=<idle 400000><Esc>", "a"});
  ASSERT_EQ(automatic.exit_code, 0) << automatic.stderr_text;
  const std::string picture = first_line(dir + "/history");
  ASSERT_EQ(picture.rfind("--formula=", 0), 0u) << picture;
  ASSERT_EQ(render({"--random", "--seed=1000", "--fit=none", "--size=64x48", "-o", dir + "/random.png"}).exit_code, 0);
  EXPECT_EQ(kept_line(dir + "/random.png"), picture + " --size=64x48 --look=period");

  // --last=N: the picture shown N pictures ago, from the history where automatic mode keeps it.
  std::filesystem::create_directories(dir + "/state/velmorix");
  std::ofstream(dir + "/state/velmorix/history")
      << "--formula=beta --a=1.5 --b=-2 --x0=0.1 --y0=0.1 --window=-1,2,-1,2 --colours=grey --background=black\n"
      << picture << '\n';
  setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
  ASSERT_EQ(render({"--last=2", "--size=64x48", "-o", dir + "/second.png"}).exit_code, 0);
  EXPECT_EQ(kept_line(dir + "/second.png").rfind("--formula=beta --a=1.5 --b=-2 ", 0), 0u);
  ASSERT_EQ(render({"--last", "--fit=none", "--size=64x48", "-o", dir + "/last.png"}).exit_code, 0);
  EXPECT_TRUE(file_contents(dir + "/last.png") == file_contents(dir + "/random.png"));
  RunResult too_far = render({"--last=3", "-o", dir + "/none.png"});
  EXPECT_EQ(too_far.exit_code, 2);
  EXPECT_NE(too_far.stderr_text.find("holds 2 pictures"), std::string::npos) << too_far.stderr_text;
  unsetenv("XDG_STATE_HOME");

  // --history: the file that a headless automatic run kept, as it was given there.
  ASSERT_EQ(render({"--last", "--fit=none", "--history=" + dir + "/history", "--size=64x48", "-o", dir + "/kept.png"}).exit_code, 0);
  EXPECT_TRUE(file_contents(dir + "/kept.png") == file_contents(dir + "/random.png"));
  // --info: the line a poster keeps.
  const std::string info = program_shell_command() + " render --info '" + dir + "/kept.png' >'" + dir + "/info'";
  ASSERT_EQ(std::system(info.c_str()), 0);
  EXPECT_EQ(file_contents(dir + "/info"), picture + " --size=64x48 --look=period\n");
}
