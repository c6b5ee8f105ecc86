// Interactive mode end to end, through the velmorix binary, headless, read back from its dumps.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/support.h"

namespace {

// Plays whole sessions from a key script and judges them afterwards by the exit code, standard
// error and the numbered dumps. run_interactive gives the program a dump directory, runs it and
// returns a Session, whose dumps are sorted by name, so that a position in the list is a moment in
// the run. The tests look for text with shows, and load a picture from the Session's directory by
// its stem. Many checks use fixed positions, so a screen added to or taken from the flow shifts
// them, and key script and positions have to change together.
struct Dump {
  std::string stem;  // 0001, 0002, ..., 0023-exit
  bool picture;      // a PNG of a graphics screen, else the text screen
  // Empty for a picture, whose pixels stay on disk until a test reads them.
  std::string text;
};

// The dumps of a run in the order they were written (their names count up).
std::vector<Dump> dumps_of(const std::string& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string extension = entry.path().extension().string();
    if (extension == ".png" || extension == ".txt") files.push_back(entry.path());
  }
  // A directory is listed in no particular order. The numbers are padded with zeros, so sorting by
  // name is sorting by number: 0002 comes before 0010.
  std::sort(files.begin(), files.end());
  std::vector<Dump> dumps;
  for (const auto& file : files) {
    bool picture = file.extension() == ".png";
    dumps.push_back({file.stem().string(), picture, picture ? "" : file_contents(file.string())});
  }
  return dumps;
}

// The directory is kept beside the dumps because the tests open the pictures from it later.
struct Session {
  int exit_code;
  std::string dir;
  std::vector<Dump> dumps;
  std::string stderr_text;
};

// The options follow the fixed arguments, so a command word such as "a" ends up last. The dumps
// are read only after run_velmorix has returned the run's result.
Session run_interactive(const std::string& keys, std::vector<std::string> options = {}) {
  std::string dir = temporary_directory("interactive");
  std::vector<std::string> arguments{"--headless", "--keys=" + keys, "--dump=" + dir};
  arguments.insert(arguments.end(), options.begin(), options.end());
  RunResult result = run_velmorix(arguments);
  return {result.exit_code, dir, dumps_of(dir), result.stderr_text};
}

// False for every picture, so expecting true also demands a text screen at that place, while
// expecting false is met by a picture as well.
bool shows(const Dump& dump, const std::string& text) { return !dump.picture && dump.text.find(text) != std::string::npos; }

const char* const menu = "SELECT GRAPHICS MODE:";
// A key that ends the title at once, and one that ends the exit picture.
const std::string title_key = "t";
const std::string exit_key = "q";
// The answers that follow the choice of mode: d picks the Standard formula, and Enter leaves a
// field as offered, x0 being the first. The summary's numbers in the first test depend on this
// script.
const std::string standard_defaults =
    "d<Enter><Enter>aaaa<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>a";

}  // namespace

TEST(InteractiveMode, OneWholeCycleWithTheStandardDefaults) {
  // The t ends the title, Esc leaves the help and b picks mode 101h. The long idle gives the
  // picture time to be drawn, and the last Esc leaves the menu for the exit picture, which q ends.
  Session run = run_interactive(title_key + "<Esc>b" + standard_defaults + "<idle 300000>x<idle 1>x<idle 1>x<idle 1><Esc>" +
                                exit_key);
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_GE(run.dumps.size(), 8u);
  EXPECT_TRUE(run.dumps[0].picture) << "the title comes first";
  EXPECT_TRUE(shows(run.dumps[1], "Latööcarfian Dreams of Velmorix")) << "then the help page";
  EXPECT_TRUE(shows(run.dumps[2], menu));

  // The search starts at the second dump because the title is a picture too. That also guarantees
  // a dump before the one found, which is the text screen that closed the dialogue.
  auto first_picture = std::find_if(run.dumps.begin() + 1, run.dumps.end(), [](const Dump& d) { return d.picture; });
  ASSERT_NE(first_picture, run.dumps.end());
  const Dump& accepted = *(first_picture - 1);
  std::size_t at = accepted.text.find("Lyapunov exponent: ");
  ASSERT_NE(at, std::string::npos) << accepted.text;
  // Cuts from the label up to and including the closing parenthesis, as in "Lyapunov exponent:
  // 0.100000  (0.144269 base 2)". The same piece is looked for again in the summary.
  std::string exponent_line = accepted.text.substr(at, accepted.text.find(')', at) + 1 - at);
  double natural = 0, base2 = 0;
  // Read as text first, since the number of decimals would be lost in a double. %31s leaves room
  // for the terminating zero in 32 characters.
  char natural_text[32] = {}, base2_text[32] = {};
  ASSERT_EQ(std::sscanf(exponent_line.c_str(), "Lyapunov exponent: %31s  (%31s base 2)", natural_text, base2_text), 2)
      << exponent_line;
  for (const char* number : {natural_text, base2_text}) {
    const char* point = std::strchr(number, '.');
    ASSERT_NE(point, nullptr) << exponent_line;
    EXPECT_EQ(std::strlen(point + 1), 6u) << "six decimals: " << exponent_line;
  }
  natural = std::stod(natural_text);
  base2 = std::stod(base2_text);
  // Changing from base e to base 2 divides by ln 2, which is to multiply by about 1.4427: 0.1
  // becomes 0.144269.
  EXPECT_NEAR(base2, natural * 1.442694, 1e-6);

  IndexedPng png;
  ASSERT_TRUE(read_indexed_png(run.dir + "/" + first_picture->stem + ".png", png));
  EXPECT_EQ(png.width, 640) << "mode 101h, as chosen";
  EXPECT_EQ(png.height, 480);
  // Counts the pixels with indices 5 to 75; more than 2000 of the 307200 must have one, so a blank
  // screen fails.
  int on_ramp = 0;
  for (unsigned char index : png.pixels) on_ramp += index >= 5 && index <= 75;
  EXPECT_GT(on_ramp, 2000);

  // The first text screen after the picture, however many picture dumps lie between.
  auto summary = std::find_if(first_picture, run.dumps.end(), [](const Dump& d) { return !d.picture; });
  ASSERT_NE(summary, run.dumps.end());
  // The spacing is part of the check: a positive parameter has a blank where a negative one has
  // its minus sign, so the digits of a and b line up.
  for (const char* line : {"Parameters of the preceding image:", "a:    -0.966918000000", "b:     2.879879000000",
                           "c:     0.765145000000", "d:     0.744728000000", "xmin: -1.800000000000",
                           "xmax:  1.800000000000", "ymin: -1.500000000000", "ymax:  1.500000000000",
                           "Formula: Standard", "x0: 0.100000000000  y0: 0.100000000000"})
    EXPECT_TRUE(shows(*summary, line)) << line << "\n" << summary->text;
  EXPECT_TRUE(shows(*summary, exponent_line)) << "the exponent of the dialogue";
  ASSERT_NE(summary + 1, run.dumps.end());
  EXPECT_TRUE(shows(*(summary + 1), menu)) << "then the menu again";
  EXPECT_TRUE((summary + 2)->picture) << "then the exit picture";
  EXPECT_EQ(run.dumps.back().stem.find("-exit") != std::string::npos, true);
}

TEST(InteractiveMode, NothingIsDrawnAfterEscInTheDialogue) {
  struct Case {
    const char* name;
    std::string keys;
  };
  // The first script is standard_defaults with its first Enter turned into Esc and the remaining
  // answers still typed; even so, no picture may follow.
  const Case cases[] = {
      {"Esc in the x0 field", "<Esc>bd<Esc><Enter>aaaa<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>a<Esc>"},
      {"Esc in the formula menu", "<Esc>b<Esc><Esc>"},
  };
  for (const Case& c : cases) {
    Session run = run_interactive(title_key + c.keys + exit_key);
    EXPECT_EQ(run.exit_code, 0) << c.name;
    // The title, ..., the menu, the exit picture, the exit.
    ASSERT_GE(run.dumps.size(), 4u) << c.name;
    // Leaves out the title in front and the last two dumps. Of six dumps, 1, 2 and 3 are checked,
    // and 3, the third from the end, has to be the menu.
    for (std::size_t i = 1; i + 2 < run.dumps.size(); ++i)
      EXPECT_FALSE(run.dumps[i].picture) << c.name << ": " << run.dumps[i].stem;
    EXPECT_TRUE(shows(run.dumps[run.dumps.size() - 3], menu)) << c.name << ": the menu again before the exit";
  }
}

TEST(InteractiveMode, ALyapunovMapThenItsSummaryThenTheMenu) {
  // Mode 13h, Gamma, a map; the start key, the whole map, no Tab at the save and grid prompts.
  Session run = run_interactive(title_key + "<Esc>ac<Enter><Enter>aba x<idle 1000>n<idle 1>m<idle 1>k<Esc>" + exit_key,
                                {"--stats", "--threads=2"});
  EXPECT_EQ(run.exit_code, 0);
  std::vector<std::size_t> pictures;
  for (std::size_t i = 0; i < run.dumps.size(); ++i)
    if (run.dumps[i].picture) pictures.push_back(i);
  ASSERT_EQ(pictures.size(), 5u) << "the title, the scale bar, the save prompt, the grid prompt, the exit picture";
  // Drops the title and the exit picture, leaving the scale bar at 0, the save prompt at 1 and the
  // grid prompt at 2. The new vector is built from the range before it replaces the old one.
  pictures = {pictures.begin() + 1, pictures.end() - 1};
  IndexedPng bar, map;
  ASSERT_TRUE(read_indexed_png(run.dir + "/" + run.dumps[pictures[0]].stem + ".png", bar));
  ASSERT_TRUE(read_indexed_png(run.dir + "/" + run.dumps[pictures[2]].stem + ".png", map));
  EXPECT_EQ(map.width, 320);
  // Row 100, screen column 232: the bar starts at column 32, and its column 200 has colour 200.
  EXPECT_EQ(bar.pixels[100 * 320 + 32 + 200], 200) << "column 200 of the scale bar";
  // The first 16 rows are left out, so colours found only there do not count towards the hundred.
  std::set<int> colours(map.pixels.begin() + 16 * 320, map.pixels.end());
  EXPECT_GT(colours.size(), 100u) << "a map of many exponents";
  const Dump& summary = run.dumps[pictures[2] + 1];
  EXPECT_TRUE(shows(summary, "Parameters of the preceding image:")) << summary.text;
  EXPECT_TRUE(shows(summary, "Formula: Gamma")) << summary.text;
  EXPECT_TRUE(shows(run.dumps[pictures[2] + 2], menu));
  // The seconds differ from run to run, so the line is checked in two pieces, before and after
  // them.
  EXPECT_NE(run.stderr_text.find("stats: kind=map mode=13h pixels=64000 seconds="), std::string::npos)
      << run.stderr_text;
  EXPECT_NE(run.stderr_text.find(" threads=2 speed=max\n"), std::string::npos) << run.stderr_text;
}

TEST(InteractiveMode, WithoutVesaTheNoticeComesOnceBeforeTheHelp) {
  // Esc is the whole script: the program has to end at the notice, before the title.
  Session quit = run_interactive("<Esc>", {"--no-vesa"});
  EXPECT_EQ(quit.exit_code, 0) << "Esc at the notice ends the program";
  ASSERT_GE(quit.dumps.size(), 1u);
  EXPECT_TRUE(shows(quit.dumps[0], "\nNo VESA BIOS detected - Using mode 13H (320 x 200 x 256)"));
  EXPECT_TRUE(shows(quit.dumps[0], "\nPress any key to continue; press Esc to quit."));

  // The notice, the title box, the help, the green box, the formula, Esc: the green box again.
  Session go_on = run_interactive("x" + title_key + "<Esc>g<Esc><Esc>" + exit_key, {"--no-vesa"});
  EXPECT_EQ(go_on.exit_code, 0);
  // Eight dumps: the notice, the title, the help, the box, the formula, the box again, the exit
  // picture and the exit.
  ASSERT_GE(go_on.dumps.size(), 8u);
  EXPECT_TRUE(shows(go_on.dumps[1], "Press any key to start")) << "the title's text form";
  EXPECT_TRUE(shows(go_on.dumps[2], "Latööcarfian Dreams of Velmorix"));
  EXPECT_TRUE(shows(go_on.dumps[3], "Any key to continue")) << "the box before the first cycle";
  EXPECT_TRUE(shows(go_on.dumps[4], "Select a Latööcarfian formula:")) << "mode 13h without the menu";
  EXPECT_FALSE(shows(go_on.dumps[4], "No VESA BIOS detected"));
  EXPECT_TRUE(shows(go_on.dumps[5], "Any key to continue")) << "and before the next";
  EXPECT_TRUE(go_on.dumps[6].picture) << "Esc there: the exit picture";
}

TEST(InteractiveMode, BackspaceDuringAnAutomaticPictureShowsItsSummary) {
  // With "a" there is no title or help, so the first dump is already a picture. Backspace brings
  // its summary, x goes on to the next picture, and Esc ends the run.
  Session run = run_interactive("<idle 100000><Backspace><idle 1>x<idle 100000><Esc>", {"a"});
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_GE(run.dumps.size(), 3u);
  EXPECT_TRUE(run.dumps[0].picture);
  EXPECT_TRUE(shows(run.dumps[1], "Parameters of the preceding image:"));
  EXPECT_TRUE(shows(run.dumps[1], "Lyapunov exponent: "));
  EXPECT_TRUE(run.dumps[2].picture) << "then the next picture";
}
