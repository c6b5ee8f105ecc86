// The title: the passes at which the orbit's colour and the credits change, its end, and the
// text form's box and its scrolling.
#include "screens/title.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "fractal/image_parameters.h"
#include "fractal/run_flags.h"
#include "graphics/video_state.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/video.h"
#include "tests/screens/screen_text.h"
#include "tests/support.h"

namespace {

// Runs the graphics title with these keys; returns the screen as the title's key read saw it.
IndexedPng graphics_title(const std::string& keys) {
  PlatformConfig config = with_keys(keys);
  config.dump_dir = temporary_directory("title");
  power_on(config);
  // Detection has to come between power_on and title_sequence, because vesa_present decides which
  // form of the title runs; the TitleBox test leaves this step out and gets the text form.
  vesa_present = detect_vesa();
  title_sequence();
  IndexedPng png;
  EXPECT_TRUE(read_indexed_png(config.dump_dir + "/0001.png", png)) << "the key read of the title";
  return png;
}

// These are palette indices as stored in the picture, not RGB values, each listed once however
// many pixels use it.
std::set<int> colours_in(const IndexedPng& png) { return {png.pixels.begin(), png.pixels.end()}; }

// Ends the title's show with a key that the key test sees at this pass.
std::string key_at_pass(int pass) { return "<idle " + std::to_string(pass - 1) + ">x"; }

}  // namespace

TEST(Title, TheOrbitsColourAndTheCreditsChangeAtTheirPasses) {
  struct Case {
    int pass;
    std::set<int> colours;
  };
  // The passes come in pairs around each change, the last one before it and the one at which it
  // happens. For pass 200 the script is "<idle 199>x": 199 key tests find nothing and the 200th
  // sees the x. Colours accumulate, as earlier points and credits stay on the screen: pass 4000
  // adds 14 for the orbit and 95 for the first credits, pass 20000 adds 22 and 90.
  const Case cases[] = {
      {199, {0}},
      {200, {0, 10}},
      {3999, {0, 10}},
      {4000, {0, 10, 14, 95}},
      {11999, {0, 10, 14, 95}},
      {12000, {0, 10, 14, 18, 95, 85}},
      {19999, {0, 10, 14, 18, 95, 85}},
      {20000, {0, 10, 14, 18, 22, 95, 85, 90}},
      {31999, {0, 10, 14, 18, 22, 95, 85, 90}},
  };
  for (const Case& c : cases) {
    IndexedPng png = graphics_title(key_at_pass(c.pass));
    EXPECT_EQ(png.width, 640) << c.pass;
    EXPECT_EQ(colours_in(png), c.colours) << "at pass " << c.pass;
    EXPECT_TRUE(script_used_up()) << c.pass << ": the key is consumed";
    platform_stop();
  }
}

TEST(Title, TheErasingPhaseTracesTheOrbitInBlackFromItsStart) {
  // Pass 200 drew the orbit's 200th point; 200 passes into the erasing phase have blacked it out.
  IndexedPng drawing = graphics_title(key_at_pass(31999));
  platform_stop();
  IndexedPng erasing = graphics_title(key_at_pass(32000 + 400));
  platform_stop();
  // The range 10 to 22 takes in the orbit's four colours, 10, 14, 18 and 22, and leaves out black
  // and the credits' 85, 90 and 95.
  long drawn = std::count_if(drawing.pixels.begin(), drawing.pixels.end(), [](int p) { return p >= 10 && p <= 22; });
  long left = std::count_if(erasing.pixels.begin(), erasing.pixels.end(), [](int p) { return p >= 10 && p <= 22; });
  EXPECT_GT(drawn, 5000);
  EXPECT_LT(left, drawn);
  EXPECT_GT(left, drawn / 2) << "only the first few hundred points are black again";
}

TEST(Title, WithoutAKeyOnlyTheCreditsRemainAndAKeyIsAwaited) {
  // The idle count outlasts both the drawing and the erasing, so the x answers the wait at the
  // end, not a key test during the show.
  IndexedPng png = graphics_title("<idle 100000>x");
  EXPECT_EQ(colours_in(png), (std::set<int>{0, 85, 90, 95}));
  // Each group's colour stays within the box of its lines.
  struct Box {
    int colour, left, top, right, bottom;
  };
  // Characters are 8 pixels wide and 16 high, and right and bottom are exclusive. Colour 95's
  // widest line has 24 characters at x = 54, so right is 54 + 192 = 246; its last line starts at y
  // = 230, so bottom is also 246. A credit moved or lengthened in title_groups needs its box
  // changed here too.
  for (const Box& box : {Box{95, 54, 170, 54 + 24 * 8, 230 + 16}, Box{85, 412, 230, 412 + 20 * 8, 310 + 16},
                         Box{90, 256, 340, 256 + 17 * 8, 380 + 16}}) {
    // The conditional in the loop selects which of the two counters is incremented, so every pixel
    // of the colour is counted exactly once.
    long inside = 0, outside = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (png.pixels[y * 640 + x] == box.colour)
          ++(x >= box.left && x < box.right && y >= box.top && y < box.bottom ? inside : outside);
    EXPECT_GT(inside, 300) << box.colour;
    EXPECT_EQ(outside, 0) << box.colour;
  }
  EXPECT_TRUE(script_used_up());
  // Mode 3 is the 80-column colour text mode: the title has left graphics by the time it returns.
  EXPECT_EQ(adapter_mode(), 3);
  platform_stop();
}

TEST(Title, AKeyDuringTheShowEndsItAndTheNextKeyIsLeft) {
  power_on(with_keys("<idle 5000>xy"));
  vesa_present = detect_vesa();
  title_sequence();
  EXPECT_EQ(adapter_mode(), 3);
  EXPECT_EQ(kb_read(), 'y') << "no second key was read";
  platform_stop();
}

TEST(Title, LeavesTheTitleConstantsInTheRecord) {
  power_on(with_keys("x"));
  vesa_present = detect_vesa();
  image.background = Black;
  title_sequence();
  // These are exact comparisons of floating-point values, so the title must store the constants as
  // written, without arithmetic that could round them.
  EXPECT_EQ(image.a, 2.618764);
  EXPECT_EQ(image.b, 1.084848);
  EXPECT_EQ(image.c, 0.872053);
  EXPECT_EQ(image.d, 0.592981);
  EXPECT_EQ(image.xmin, -2.0);
  EXPECT_EQ(image.xmax, 2.0);
  EXPECT_EQ(image.ymin, -2.0);
  EXPECT_EQ(image.ymax, 2.0);
  EXPECT_EQ(image.colour_scheme, Blue);
  EXPECT_EQ(image.background, Black);
  platform_stop();
}

TEST(Title, CreditTextsHaveTheirLengthsAndPlaces) {
  struct Line {
    int group, line;
    std::size_t length;
    int x, y;
  };
  // Lines in a group are 20 pixels apart. Groups 1 and 2 are centred: with 8-pixel characters, x +
  // 4 * length gives 492 throughout group 1 (444 + 48, 416 + 76) and 324 throughout group 2 (280 +
  // 44). A text that changes length therefore needs a new x.
  const Line lines[] = {
      {0, 0, 8, 114, 170},  {0, 1, 18, 74, 190},  {0, 2, 24, 54, 210},  {0, 3, 17, 78, 230},
      {1, 0, 12, 444, 230}, {1, 1, 19, 416, 250}, {1, 2, 20, 412, 270}, {1, 3, 18, 420, 290},
      {1, 4, 4, 476, 310},  {2, 0, 11, 280, 340}, {2, 1, 12, 276, 360}, {2, 2, 17, 256, 380},
  };
  for (const Line& l : lines) {
    const TitleText& t = title_groups[l.group].texts[l.line];
    EXPECT_EQ(std::strlen(t.text), l.length) << t.text;
    EXPECT_EQ(t.x, l.x) << t.text;
    EXPECT_EQ(t.y, l.y) << t.text;
  }
  EXPECT_STREQ(title_groups[0].texts[0].text, "VELMORIX");
  EXPECT_STREQ(title_groups[0].texts[3].text, "December 18, 1994");
  EXPECT_STREQ(title_groups[1].texts[0].text, "inspiration:");
  EXPECT_STREQ(title_groups[1].texts[4].text, "1994");
  EXPECT_STREQ(title_groups[2].texts[0].text, "ASM code in");
  EXPECT_STREQ(title_groups[2].texts[1].text, "log function");
  // rfind with position 0 can match only at the very start, which makes it a prefix test. The "by"
  // line is the second text of group 0 and the third of group 1.
  for (int g : {0, 1}) EXPECT_EQ(std::string(title_groups[g].texts[g == 0 ? 1 : 2].text).rfind("by ", 0), 0u);
  EXPECT_EQ(std::string(title_groups[2].texts[2].text).rfind("by ", 0), 0u);
}

namespace {

using Cells = std::vector<std::pair<std::uint8_t, std::uint8_t>>;  // character, attribute; row by row

Cells screen_cells() {
  Cells cells;
  for (int row = 1; row <= console_rows; ++row)
    for (int column = 1; column <= console_columns; ++column)
      cells.emplace_back(console_char(column, row), console_attribute(column, row));
  return cells;
}

// Both lists outlive a test, so the test that installs note_scroll clears them first.
std::vector<Cells> after_scrolls;
std::vector<unsigned> scroll_pauses;
// Installed as the on_delay hook. The title pauses after each scroll, so entry k - 1 of
// after_scrolls is the screen that scroll k left.
void note_scroll(unsigned ms) {
  after_scrolls.push_back(screen_cells());
  scroll_pauses.push_back(ms);
}

// The screen the box leaves after `scrolls` scrolls, on a screen that was blank in 7 on 0.
Cells expected_box(int scrolls) {
  // The scrolled window, rows 6 to 20 and columns 18 to 62, is one row and one column larger than
  // the box. With 3 scrolls, row 6 shows title_box_lines[3], row 17 shows the blank row 20 still
  // in 0x07, and rows 18 to 20 have come in as blanks with attribute 0x00. After 14 scrolls no
  // line of the box is left.
  Cells cells(console_rows * console_columns, {' ', 0x07});
  for (int row = 6; row <= 20; ++row)
    for (int column = 18; column <= 62; ++column) {
      int source = row + scrolls;  // the row whose cells have come up here
      auto& cell = cells[(row - 1) * console_columns + column - 1];
      if (source > 20)
        cell = {' ', 0x00};
      else if (source <= 19 && column <= 61)
        cell = {static_cast<std::uint8_t>(title_box_lines[source - 6][column - 18]), 0x19};
    }
  return cells;
}

}  // namespace

TEST(TitleBox, TheBoxCellForCellThenFourteenScrollsAndTheKeysAfterAreLeft) {
  // The title reads the x to start scrolling; y and z must still be in the buffer afterwards.
  PlatformConfig config = with_keys("xyz");
  config.dump_dir = temporary_directory("title-box");
  config.on_delay = note_scroll;
  after_scrolls.clear();
  scroll_pauses.clear();
  power_on(config);
  title_sequence();
  // An assertion that stops the test, since the loop below indexes the list up to 13.
  ASSERT_EQ(after_scrolls.size(), 14u);
  EXPECT_EQ(scroll_pauses, std::vector<unsigned>(14, 500));
  for (int k = 1; k <= 14; ++k) EXPECT_TRUE(after_scrolls[k - 1] == expected_box(k)) << "after scroll " << k;
  EXPECT_EQ(kb_read(), 'y') << "keys typed during the scrolling are left";
  EXPECT_EQ(kb_read(), 'z');
  platform_stop();

  // The box as the key read saw it, from the dump: 44 columns from column 18 of rows 6 to 19.
  std::ifstream text(config.dump_dir + "/0001.txt"), attributes(config.dump_dir + "/0001.attr");
  std::vector<std::string> rows, attribute_rows;
  for (std::string line; std::getline(text, line);) rows.push_back(line);
  for (std::string line; std::getline(attributes, line);) attribute_rows.push_back(line);
  ASSERT_EQ(rows.size(), 25u);
  ASSERT_EQ(attribute_rows.size(), 25u);
  for (int row = 6; row <= 19; ++row) {
    std::string expected;
    // Frame characters lie above 127, where a plain char may be negative; the cast keeps 0xBA from
    // turning into -70 before the lookup.
    for (const char* c = title_box_lines[row - 6]; *c; ++c) expected += utf8(cp437_to_unicode(static_cast<std::uint8_t>(*c)));
    // The parts add up to the full row: 17 blanks, 44 characters from column 18 to 61, and 19
    // blanks make 80 columns.
    EXPECT_NE(rows[row - 1].find(std::string(17, ' ') + expected + std::string(19, ' ')), std::string::npos) << row;
    for (int column = 1; column <= 80; ++column) {
      // The dump spends three characters on a column, two hex digits and a separator, so column 18
      // starts at offset 51.
      std::string attribute = attribute_rows[row - 1].substr((column - 1) * 3, 2);
      EXPECT_EQ(attribute, column >= 18 && column <= 61 ? "19" : "07") << row << "," << column;
    }
  }
}

TEST(TitleBox, LinesAreFramedAndCentred) {
  const std::string date = title_box_lines[3];
  EXPECT_NE(date.find("December 18,  1994"), std::string::npos) << "two spaces after the comma";
  for (const char* line : title_box_lines) {
    std::string s = line;
    ASSERT_EQ(s.size(), 44u) << s;
    EXPECT_EQ(s.front(), ' ');
    EXPECT_EQ(s.back(), ' ');
    // 0xBA is the double vertical line of code page 437. Lines without it in second place have no
    // text between side borders and skip the centring check.
    if (static_cast<unsigned char>(s[1]) != 0xBA) continue;
    EXPECT_EQ(static_cast<unsigned char>(s[42]), 0xBA) << s;
    std::string inner = s.substr(2, 40);
    // left and right count the blanks on either side of the text in the 40 inner characters. An
    // odd remainder goes to the right: 17 characters leave 23 blanks, 11 before and 12 after. A
    // framed line with nothing but blanks fails the check.
    std::size_t left = inner.find_first_not_of(' '), right = 39 - inner.find_last_not_of(' ');
    EXPECT_TRUE(left == right || left + 1 == right) << "centred: " << s;
  }
  EXPECT_NE(std::string(title_box_lines[10]).find("ASM log code by "), std::string::npos);
  EXPECT_NE(std::string(title_box_lines[8]).find(", 1994"), std::string::npos);
}
