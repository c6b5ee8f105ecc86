// The atlas's scripted runs: what a zoom shows on the way, the same on any number of threads,
// the posters and pins it keeps, and the input it refuses.
#include <cstdlib>
#include <fstream>

#include "tests/explore/explore_support.h"

namespace {

// Whether a pane of the dump is one colour all over.
bool one_colour(const Picture& p, const PaneLine& r) {
  const std::vector<std::uint8_t> px = cut(p, r);
  // Each byte is held against the same channel of the first pixel, i % 3, so the loop starts at
  // the second pixel. An empty rectangle counts as one colour, so a description without the pane's
  // line fails the caller's check too.
  for (std::size_t i = 3; i < px.size(); ++i)
    if (px[i] != px[i % 3]) return false;
  return true;
}

const char* const zoom_script =
    "<move 300,300><dump><wheel 300,300,3><dump><wheel 320,320,3><dump><drag 300,300,180,260><dump>"
    "<pinch 250,250,3><dump><wheel 200,400,-4><dump><Left><dump><idle 400><dump>";
// Has to equal the number of <dump> events in zoom_script: the test reads dumps 1 to 8 and takes
// the last, after the idle, for the map at rest.
constexpr int zoom_dumps = 8;

}  // namespace

TEST_F(ExploreRun, AScriptedZoomAndPanNeverShowsABlankMapAndGivesTheSameFramesOnAnyThreads) {
  // Two full sessions of 1280x720 would outlast the test's ten minutes some fifty times slower;
  // the panes' own tests and the rest of these runs check the emulated build.
  if (patience_factor() > 1) GTEST_SKIP() << "two whole sessions are too slow under an emulator";
  for (const char* threads : {"1", "15"}) {
    const RunResult run = explore(std::string("t") + threads, {"--threads=" + std::string(threads), std::string("--events=") + zoom_script});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  }
  bool some_inexact = false;
  for (int n = 1; n <= zoom_dumps; ++n) {
    SCOPED_TRACE(n);
    const std::string text = description("t15", n);
    EXPECT_EQ(text, description("t1", n));
    const Picture one = dump("t1", n), many = dump("t15", n);
    EXPECT_EQ(one.rgb, many.rgb);
    const PaneLine map = pane_line(text, "map");
    EXPECT_FALSE(one_colour(many, map));
    // One unfinished map among the dumps is enough. Without it the blank check above would have
    // seen finished maps alone and proved nothing about the frames on the way.
    some_inexact |= map.rest == "exact=0";
  }
  EXPECT_TRUE(some_inexact) << "the zoom was to be seen before its refinement";
  EXPECT_EQ(pane_line(description("t15", zoom_dumps), "map").rest, "exact=1");
}

TEST_F(ExploreRun, PostersOfThePinAndTheMapAreThePanesAndTheirPrintedCommandsDrawThemAgain) {
  std::filesystem::create_directory(file("posters"));
  std::filesystem::create_directory(file("keep"));
  const std::string printed =
      program_output({"explore", "--headless", "--dump=" + file("keep"), "--size=300x180", "--region=-1,-0.9,2.83,2.93",
                      "--posters=" + file("posters"), "--history=" + file("state/velmorix/history"),
                      "--events=<click 60,60><idle 1000>s<click 60,60>m<dump>"});
  const std::string pin = file_contents(file("state/velmorix/history"));
  EXPECT_EQ(pin.rfind("--formula=standard --a=", 0), 0u) << pin;
  EXPECT_NE(pin.find(" --window="), std::string::npos) << pin;
  // render --last reaches the pin where automatic mode keeps its pictures.
  ::setenv("XDG_STATE_HOME", file("state").c_str(), 1);
  // The child inherits XDG_STATE_HOME, and velmorix/history below it is the file the atlas was
  // told to write. The variable is removed right after the run so that later ones do not inherit
  // it.
  const RunResult last = run_velmorix({"render", "--quiet", "--last", "--fit=none", "--size=64x48", "-o", file("last.png")});
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(last.exit_code, 0) << last.stderr_text;
  std::string parameters, error;
  ASSERT_TRUE(read_png_parameters(file("last.png"), parameters, error)) << error;
  EXPECT_EQ(parameters.rfind(pin.substr(0, pin.find(" --colours")), 0), 0u) << parameters;
  const std::string text = description("keep", 1);
  const Picture shown = dump("keep", 1);
  std::istringstream commands(printed);
  // The order follows the script: s comes before m, so the first printed command belongs to the
  // attractor and the second to the map.
  for (const char* kind : {"attractor", "map"}) {
    SCOPED_TRACE(kind);
    const PaneLine pane = pane_line(text, kind);
    std::string command;
    ASSERT_TRUE(std::getline(commands, command)) << printed;
    ASSERT_EQ(command.rfind("velmorix render ", 0), 0u) << command;
    // The command again, to another file.
    std::vector<std::string> args;
    // Drops the program's name and keeps the arguments. Words are split at spaces, so the scratch
    // folder's path must hold none, and the output file must be the last word, because back() is
    // read as the poster and then replaced.
    std::istringstream words(command.substr(std::strlen("velmorix ")));
    for (std::string w; words >> w;) args.push_back(w);
    const std::string poster = args.back();
    args.back() = file(std::string("again-") + kind + ".png");
    args.insert(args.begin() + 1, "--quiet");
    ASSERT_EQ(run_velmorix(args).exit_code, 0);
    Picture first, again;
    ASSERT_TRUE(read_picture(poster, first));
    ASSERT_TRUE(read_picture(args.back(), again));
    EXPECT_EQ(first.rgb, again.rgb);
    EXPECT_EQ(first.wide, again.wide);
    std::vector<std::uint8_t> pixels = first.rgb;
    // read_picture leaves rgb empty for a 16-bit PNG, so pixels starts empty here and takes the
    // narrowed samples; an 8-bit poster is compared as it was read.
    if (first.kind == PngKind::Rgb16)
      for (std::uint16_t v : first.wide) pixels.push_back(static_cast<std::uint8_t>((v * 255u + 32767u) / 65535u));
    EXPECT_EQ(pixels, cut(shown, pane)) << "the poster is the pane";
  }
}

TEST_F(ExploreRun, BadInputGetsAClearMessageAndNoCrash) {
  const struct {
    std::vector<std::string> options;
    const char* says;
  } refused[] = {
      {{"--region=1,1,0,1"}, "--region wants AMIN,AMAX,BMIN,BMAX"},
      {{"--c=nan"}, "--c wants a number"},
      {{"--size=100000x100"}, "--size wants WIDTHxHEIGHT"},
      {{"--size=640x480", "--region=1,1.0000000000001,1,1.0000000000001"}, "zoom limit: doubles cannot tell these pixels apart"},
      {{"--events=<wheel 1,2>"}, "'<wheel 1,2>', which is no event"},
      {{"--events=<idle -5>"}, "which is no event"},
      {{"--events=<pinch 10,10,0>"}, "which is no event"},
      {{"--colours=map"}, "--colours names the attractor's colours"},
      {{"--zoom=2"}, "unknown option '--zoom=2'"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.options[0]);
    // The cases share one folder: create_directory accepts one that exists, and these runs are
    // judged by exit code and message alone.
    const RunResult run = explore("bad", r.options);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.stderr_text.find(r.says), std::string::npos) << run.stderr_text;
  }
}

TEST_F(ExploreRun, AZoomPastWhatDoublesTellApartStopsAndSaysWhy) {
  // Near 0.5 neighbouring doubles lie about 1.1e-16 apart. The region is 1e-10 wide, and 120 wheel
  // steps of 2^(1/4) would shrink it by 2^30 to about 1e-19, so the zoom has to stop within the
  // first wheel event. The next 8 steps must then leave the map's options unchanged.
  const RunResult run = explore("deep", {"--size=320x200", "--region=0.5,0.5000000001,0.5,0.5000000001",
                                         "--events=<wheel 80,90,120><dump><wheel 80,90,8><dump>"});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::string first = description("deep", 1);
  EXPECT_EQ(pane_line(first, "map").options, pane_line(description("deep", 2), "map").options) << "it stopped";
  EXPECT_NE(description("deep", 2).find("zoom limit: doubles cannot tell these pixels apart"), std::string::npos);
}

TEST_F(ExploreRun, KeysChangeTheFormulaTheConstantsAndTheViewAndBackspaceGoesBack) {
  const struct {
    const char* events;
    const char* holds;     // in the map's line
    // The pointer at 80,90 is the middle of the map, so zooms stay centred on 0. Four wheel steps
    // or one + halve -3..3 to -1.5..1.5, and rclick doubles it to -6..6. <Right> then moves a by
    // an eighth of the width, 3 / 8 = 0.375.
    double region[4];      // the region it shows, to rounding
  } cases[] = {
      {"2", "--formula=alpha --c=0.957945 ", {-3, 3, -3, 3}},
      {"1CCd", "--formula=standard --c=0.785145 --d=0.734728 ", {-3, 3, -3, 3}},
      {"<wheel 80,90,4><idle 800><Home>", "", {-3, 3, -3, 3}},
      {"<wheel 80,90,4><idle 800><drag 80,90,100,90><Backspace>", "", {-1.5, 1.5, -1.5, 1.5}},
      {"<rclick 80,90>", "", {-6, 6, -6, 6}},
      {"+<Backspace>", "", {-3, 3, -3, 3}},
      {"+<Right>", "", {-1.5 + 0.375, 1.5 + 0.375, -1.5, 1.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.events);
    // c is a reference into cases, so the pointer difference is its index and each case gets its
    // own folder: keys0, keys1 and so on.
    const std::string name = "keys" + std::to_string(&c - cases);
    const RunResult run = explore(name, {"--size=320x200", std::string("--events=<move 80,90>") + c.events + "<dump>"});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    const std::string text = description(name, 1);
    const std::string map = text.substr(0, text.find('\n'));
    EXPECT_NE(map.find(c.holds), std::string::npos) << map;
    double r[4] = {};
    ASSERT_EQ(std::sscanf(map.c_str() + map.find("--region=") + 9, "%lf,%lf,%lf,%lf", &r[0], &r[1], &r[2], &r[3]), 4);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], c.region[i], 1e-12) << map;
  }
}
