// The options of `velmorix render`: what they name, what they refuse, and the line a poster keeps.
#include <gtest/gtest.h>

#include <sstream>

#include "graphics/palette.h"
#include "render/merge_options.h"
#include "render/poster_options.h"

namespace {

// The line is split at white space only, with no quoting as in a shell, so no option value in
// these tests can contain a space.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Stands for the line kept in a poster and is shared by all the tests here. Whoever uses --from
// sets it before parsing, as it otherwise holds what an earlier test left.
std::string from_line;
std::string read_from(const std::string&, std::string&) { return from_line; }
// A history of two pictures: 1 is the latest, a beta, and 2 the one before, a gamma. Anything
// further back sets the error and returns an empty line.
std::string read_last(const std::string&, int n, std::string& error) {
  if (n > 2) {
    error = "velmorix render: the history holds 2 pictures";
    return {};
  }
  return n == 1 ? "--formula=beta --a=1 --b=2" : "--formula=gamma --a=-1 --b=-2";
}
// read_from looks at from_line when it is called, so a test may change the line between two
// parses.
const PosterSources sources{read_from, read_last};

bool parse(const std::string& line, PosterOptions& o, std::string& error) {
  return parse_poster_options(words(line), sources, o, error);
}

}  // namespace

TEST(PosterOptions, MissingValuesTakeTheDialoguesDefaultsOfTheFormula) {
  PosterOptions o;
  std::string error;
  ASSERT_TRUE(parse("--formula=alpha -o a.png", o, error)) << error;
  EXPECT_EQ(o.picture.formula, 2);
  EXPECT_EQ(o.picture.a, -1.804285);
  EXPECT_EQ(o.picture.ymax, 3.0);
  EXPECT_EQ(o.picture.x0, 0.1);
  EXPECT_EQ(o.picture.colour_scheme, Blue);
  EXPECT_EQ(o.picture.background, Black);
  EXPECT_EQ(o.width, 3840);
  EXPECT_EQ(o.height, 2160);
  // The same object is parsed into again, so nothing of the alpha picture may linger: the formula
  // goes back from 2 to 1.
  ASSERT_TRUE(parse("-o s.png", o, error)) << error;
  EXPECT_EQ(o.picture.formula, 1) << "Standard unless named";
  EXPECT_EQ(o.picture.d, 0.744728);
}

TEST(PosterOptions, APostersLineReadsBackToTheSamePoster) {
  // The lines mix what is hard to keep: 0.30000000000000004 needs all 17 significant digits, the
  // gradients mix upper and lower case, and the last has a gradient without the smooth look.
  const char* const lines[] = {
      "--formula=gamma --a=-2.541705 --b=0.1 --window=-0.25,2.25,-0.25,2.5 --colours=red-yellow "
      "--background=light-grey --size=1000x300 --look=smooth --points=123456789 --supersample=3 -o x.png",
      "--formula=standard --colours=map --region=-1,0.5,2,2.125 --size=64x48 -o m.png",
      "--formula=alpha --c=1.25 --x0=0.30000000000000004 --orbits=7 -o a.png",
      "--formula=beta --colours=#000080,#FFD700,#fffff0 --look=smooth --brightness=3 --gamma=1.75 --vibrancy=0.5 -o g.png",
      "--formula=beta --colours=#000080,#ffd700 --background=light-grey -o p.png",
  };
  for (const char* line : lines) {
    PosterOptions first, second;
    std::string error;
    ASSERT_TRUE(parse(line, first, error)) << error;
    // The kept line names no output, so the second parse must add its own -o.
    const std::string kept = poster_line(first);
    ASSERT_TRUE(parse(kept + " -o y.png", second, error)) << error << "\n" << kept;
    EXPECT_EQ(poster_line(second), kept);
    // The values are compared as well as the text, because two lines that had both lost the same
    // digits would still be equal.
    EXPECT_EQ(second.picture.x0, first.picture.x0) << kept;
    EXPECT_EQ(second.picture.c, first.picture.c) << kept;
    EXPECT_EQ(second.points, first.points) << kept;
    EXPECT_EQ(second.gradient, first.gradient) << kept;
    EXPECT_EQ(second.tone.gamma, first.tone.gamma) << kept;
  }
}

TEST(PosterOptions, TheAutomaticPicturesAreFramedUnlessTheWindowIsGiven) {
  // This line has a window of its own, so plain --from=old.png is not framed, yet an explicit
  // --fit on the command still takes precedence over it.
  from_line = "--formula=beta --a=0.5 --b=0.75 --window=0,1,0,1 --size=200x100";
  // The margin is a fraction and -1 means no framing. That differs from 0, which frames the figure
  // with no margin at all; 2.5 percent becomes 0.025.
  const std::pair<const char*, double> cases[] = {
      {"--random --seed=3", 0.05},
      {"--last", 0.05},
      {"--random --fit=none", -1},
      {"--random --window=0,1,0,1", -1},
      {"--random --colours=map", -1},
      {"--from=old.png", -1},
      {"--from=old.png --fit", 0.05},
      {"--formula=gamma", -1},
      {"--fit=10%", 0.10},
      {"--fit=2.5", 0.025},
      {"--fit=0", 0},
  };
  for (const auto& [line, margin] : cases) {
    PosterOptions o;
    std::string error;
    ASSERT_TRUE(parse(std::string(line) + " -o f.png", o, error)) << line << ": " << error;
    EXPECT_DOUBLE_EQ(o.fit, margin) << line;
    EXPECT_EQ(poster_line(o).find("--fit"), std::string::npos) << "the line keeps the window the fit gives";
  }
}

TEST(PosterOptions, AGradientIsTwoOrMoreColoursOfSixHexDigits) {
  // Each entry breaks one rule, such as a single colour, three or seven digits, a letter that is
  // no hex digit, an empty item, a missing # or a wrong separator.
  const char* const refused[] = {
      "#123456", "#fff,#000", "#12345g,#000000", "#123456,", "#123456,000000", "#1234567,#000000",
      "#123456,,#000000", "#123456;#000000", "#",
  };
  for (const char* colours : refused) {
    PosterOptions o;
    std::string error;
    EXPECT_FALSE(parse(std::string("--colours=") + colours + " -o x.png", o, error)) << colours;
    EXPECT_NE(error.find("--colours wants #RRGGBB,#RRGGBB,... (2 to 256 colours"), std::string::npos) << error;
  }
  // The first colour and 256 more make 257, one too many. Each added item, ",#010203", is 8
  // characters long, so cutting the last 8 leaves exactly the 256 allowed.
  std::string many = "#000000";
  for (int i = 1; i < 257; ++i) many += ",#010203";
  PosterOptions o;
  std::string error;
  EXPECT_FALSE(parse("--colours=" + many + " -o x.png", o, error)) << "257 colours";
  ASSERT_TRUE(parse("--colours=" + many.substr(0, many.size() - 8) + " -o x.png", o, error)) << error;
  EXPECT_EQ(o.gradient.size(), 256u);
  // A later named scheme has to clear the gradient already read, not just set the scheme beside
  // it.
  ASSERT_TRUE(parse("--colours=#000000,#FFFFFF --colours=grey -o x.png", o, error)) << error;
  EXPECT_TRUE(o.gradient.empty()) << "the last --colours holds";
}

TEST(PosterOptions, FromAndLastNameThePictureAndTheCommandChangesIt) {
  from_line = "--formula=beta --a=0.5 --b=0.75 --window=0,1,0,1 --colours=grey --background=black --size=200x100";
  PosterOptions o;
  std::string error;
  // The kept line is applied first and the command's own options over it: b goes from 0.75 to 0.8
  // and the width from 200 to 400, while a stays 0.5.
  ASSERT_TRUE(parse("--from=old.png --size=400x200 --b=0.8 -o new.png", o, error)) << error;
  EXPECT_EQ(o.picture.formula, 3);
  EXPECT_EQ(o.picture.a, 0.5);
  EXPECT_EQ(o.picture.b, 0.8) << "the command's value over the poster's";
  EXPECT_EQ(o.width, 400);
  EXPECT_EQ(o.picture.colour_scheme, Grey);
  // --last without a number means the latest picture, the same as --last=1.
  ASSERT_TRUE(parse("--last -o l.png", o, error)) << error;
  EXPECT_EQ(o.picture.formula, 3);
  ASSERT_TRUE(parse("--last=2 -o l.png", o, error)) << error;
  EXPECT_EQ(o.picture.formula, 4);
  EXPECT_FALSE(parse("--last=3 -o l.png", o, error));
  // The whole message is compared, so the source's error must come through unchanged, without a
  // second prefix.
  EXPECT_EQ(error, "velmorix render: the history holds 2 pictures");
  // The command's own -o is valid here, so the refusal can only come from the one inside the kept
  // line.
  from_line = "--formula=beta -o /etc/passwd";
  EXPECT_FALSE(parse("--from=evil.png -o x.png", o, error)) << "a file's line names pictures, never outputs";
}

TEST(PosterOptions, BadValuesAreRefusedWithAMessageNamingTheOption) {
  // Each message is a piece to be found in the error, not all of it. Several values lie just
  // outside a limit: 15 pixels where 16 is the least, or 4503599627370497 points, one more than 2
  // to the power 52.
  const std::pair<const char*, const char*> cases[] = {
      {"--formula=delta -o x.png", "--formula wants standard, alpha, beta or gamma, not 'delta'"},
      {"--a=abc -o x.png", "--a wants a number, not 'abc'"},
      {"--a=nan -o x.png", "--a wants a number, not 'nan'"},
      {"--b= -o x.png", "--b wants a number, not ''"},
      {"--window=1,0,0,1 -o x.png", "--window wants XMIN,XMAX,YMIN,YMAX"},
      {"--window=0,1,0 -o x.png", "--window wants XMIN,XMAX,YMIN,YMAX"},
      {"--region=0,1,0,1,2 -o x.png", "--region wants AMIN,AMAX,BMIN,BMAX"},
      {"--size=0x0 -o x.png", "--size wants WIDTHxHEIGHT, each from 16"},
      {"--size=15x100 -o x.png", "--size wants WIDTHxHEIGHT"},
      {"--size=640 -o x.png", "--size wants WIDTHxHEIGHT"},
      {"--colours=green -o x.png", "--colours wants blue, grey, red-yellow, map or #RRGGBB"},
      {"--background=white -o x.png", "--background wants black or light-grey"},
      {"--look=glow -o x.png", "--look wants period or smooth"},
      {"--points=0 -o x.png", "--points wants a whole number from 1 to 4503599627370496"},
      {"--points=4503599627370497 -o x.png", "--points wants a whole number from 1 to 4503599627370496"},
      {"--points=-5 -o x.png", "--points wants a whole number"},
      {"--supersample=2 -o x.png", "--supersample goes with --look=smooth or a map"},
      {"--colours=map --look=smooth -o x.png", "--look=smooth is for attractors"},
      {"--share=4/3 -o x.png", "--share wants I/N with 1 <= I <= N"},
      {"--threads=0 -o x.png", "--threads wants a whole number from 1"},
      {"--seed=5 -o x.png", "--seed goes with --random"},
      {"--random --last -o x.png", "give one"},
      {"--wobble -o x.png", "unknown option '--wobble'"},
      {"--formula=beta", "-o FILE names the output"},
      {"--merge -o x.png", "--merge wants the shares' files"},
      {"--brightness=2 -o x.png", "--brightness, --gamma and --vibrancy go with --look=smooth"},
      {"--look=smooth --brightness=0 -o x.png", "--brightness wants a number from 0.01 to 100, not '0'"},
      {"--look=smooth --gamma=abc -o x.png", "--gamma wants a number from 0.1 to 10"},
      {"--look=smooth --vibrancy=1.5 -o x.png", "--vibrancy wants a number from 0 to 1"},
      {"--fit=50 -o x.png", "--fit wants a margin in percent from 0 to 40, or none, not '50'"},
      {"--fit=-1 -o x.png", "--fit wants a margin"},
      {"--fit=wide -o x.png", "--fit wants a margin"},
      {"--fit --window=0,1,0,1 -o x.png", "--fit and --window both set the window"},
      {"--random --fit --colours=map -o x.png", "--fit is for attractors"},
      {"--random --formula=gamma -o x.png", "--random chooses the formula"},
      {"--history -o x.png", "--history wants a file name"},
  };
  for (const auto& [line, message] : cases) {
    PosterOptions o;
    std::string error;
    EXPECT_FALSE(parse(line, o, error)) << line;
    // With a start position of 0, rfind() can match only at the very beginning, so this tests the
    // prefix.
    EXPECT_EQ(error.rfind("velmorix render: ", 0), 0u) << error;
    EXPECT_NE(error.find(message), std::string::npos) << line << "\n" << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
}

TEST(PosterOptions, MergeTakesOnlyWhatChangesTheTone) {
  from_line = "--formula=beta";
  // Words without dashes after --merge are the shares' files. What changes only the look is taken;
  // what decided the counting is refused, since the counts already exist.
  const struct {
    const char* line;
    const char* refusal;  // null: taken
  } cases[] = {
      {"--merge s1 s2 --look=smooth --colours=grey --background=light-grey -o x.png", nullptr},
      {"--merge s1 --size=64x48 -o x.png", "--size is fixed by the shares; --merge may change only --look"},
      {"--merge s1 --formula=gamma -o x.png", "--formula is fixed by the shares"},
      {"--merge s1 --points=5 -o x.png", "--points is fixed by the shares"},
      {"--merge s1 --supersample=2 -o x.png", "--supersample is fixed by the shares"},
      {"--merge s1 --window=0,1,0,1 -o x.png", "--window is fixed by the shares"},
      {"--merge s1 --from=p.png -o x.png", "--merge takes no --from, --last or --random"},
      {"--merge s1 --random -o x.png", "--merge takes no --from, --last or --random"},
      {"--merge s1 --fit -o x.png", "--fit is fixed by the shares"},
      {"--merge s1 --look=smooth --brightness=3 -o x.png", nullptr},
  };
  for (const auto& c : cases) {
    PosterOptions o;
    std::string error;
    // Parsing must succeed exactly where no refusal is given, so both kinds of case go through one
    // check.
    EXPECT_EQ(parse(c.line, o, error), c.refusal == nullptr) << c.line << "\n" << error;
    if (c.refusal) {
      EXPECT_NE(error.find(c.refusal), std::string::npos) << c.line << "\n" << error;
    } else {
      // The tone options are kept apart in merge_tone, because the picture they apply to comes
      // from the shares.
      EXPECT_FALSE(o.merge_tone.empty()) << c.line;
    }
  }
  // Emptied so that a later test cannot pass by means of this line.
  from_line.clear();
}

TEST(PosterOptions, TheToneOfMergedSharesChangesOnlyHowTheCountsAreShown) {
  // share_line is what a share was counted with, and tone holds the options a merge then lays over
  // it.
  const struct {
    const char* share_line;
    std::vector<std::pair<std::string, std::string>> tone;
    const char* refusal;
  } cases[] = {
      {"--size=64x48 --look=period", {{"--look", "smooth"}, {"--colours", "grey"}}, nullptr},
      {"--size=64x48 --look=smooth --supersample=2", {{"--look", "period"}}, "which --look=period cannot show"},
      {"--size=64x48", {{"--colours", "map"}}, "which --colours=map cannot show"},
      {"--colours=map --size=64x48", {{"--background", "light-grey"}}, "--merge of a map takes no"},
  };
  for (const auto& c : cases) {
    PosterOptions o;
    std::string error;
    // The share's line is parsed as an ordinary poster first, so a failure here is a mistake in
    // the case and not the refusal under test.
    ASSERT_TRUE(parse(std::string(c.share_line) + " -o x.png", o, error)) << error;
    const std::int64_t points = 123456;
    // A value that no option gave, so that it survives only if the tone options leave it alone.
    o.points = points;
    EXPECT_EQ(apply_tone_options(c.tone, o, error), c.refusal == nullptr) << c.share_line << "\n" << error;
    if (c.refusal) {
      EXPECT_NE(error.find(c.refusal), std::string::npos) << c.share_line << "\n" << error;
      // A refused case ends here, as the checks below describe the one accepted case, which turns
      // to smooth and grey.
      continue;
    }
    EXPECT_EQ(o.look, Look::Smooth);
    EXPECT_EQ(o.picture.colour_scheme, Grey);
    EXPECT_EQ(o.points, points) << "what was counted stays";
    EXPECT_NE(poster_line(o).find("--points=123456"), std::string::npos) << "the merged poster names its points";
  }
}

TEST(PosterOptions, ARedrawAtAnotherSizeKeepsThePointsDensity) {
  from_line = "--formula=gamma --size=400x300 --points=1200000 --look=smooth";
  // The kept poster has 1200000 points on 400 * 300 = 120000 pixels, 10 each. At 800x600 that
  // makes 4800000. At 200x150 with --supersample=2 each pixel has 4 cells, again 120000 in all, so
  // the number stays 1200000. An explicit --points=7 is taken as it is.
  const struct {
    const char* line;
    std::int64_t points;
  } cases[] = {
      {"--from=p.png -o x.png", 1200000},
      {"--from=p.png --size=800x600 -o x.png", 4800000},
      {"--from=p.png --size=200x150 --supersample=2 -o x.png", 1200000},
      {"--from=p.png --size=800x600 --points=7 -o x.png", 7},
  };
  for (const auto& c : cases) {
    PosterOptions o;
    std::string error;
    ASSERT_TRUE(parse(c.line, o, error)) << error;
    EXPECT_EQ(o.points, c.points) << c.line;
  }
  from_line.clear();
}
