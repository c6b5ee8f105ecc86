// The window's pictures: VGA text cells, blink, the cursor, the DAC, the copy of the machine's
// screen, and how frames are fitted into the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/machine.h"
#include "platform/video.h"
#include "host/monitor.h"
#include "tests/support.h"

namespace {

// Pixels are 32 bits with the top byte full, then red, green and blue. These are the colours of
// attributes 0, 1, 7 and 14.
constexpr std::uint32_t black = 0xFF000000, blue = 0xFF0000AA, light_grey = 0xFFAAAAAA, yellow = 0xFFFFFF55;
// 80 columns of 9 dots by 25 rows of 16 lines.
constexpr int text_width = 720, text_height = 400;

// A text screen and the pixels it is drawn into. Each draw repaints the same buffer from the
// state, so a test can change the cells, the cursor or the blink phase and draw again.
struct TextPicture {
  ScreenState state;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(text_width * text_height);

  // The cursor is off unless a test turns it on, so that its underline cannot disturb the cells
  // being checked.
  TextPicture() { state.cursor_shown = false; }
  void put(int column, int row, std::uint8_t ch, std::uint8_t attribute) {
    // The cells are indexed by row first, the reverse of the order of the arguments.
    state.cells[row][column][0] = ch;
    state.cells[row][column][1] = attribute;
  }
  void draw(Blink blink = {}) { draw_screen(state, blink, pixels.data(), text_width); }
  // Dot (x, y) of the cell at column, row.
  std::uint32_t dot(int column, int row, int x, int y) const {
    // The first dot of the cell at column 2, row 1 is 16 * 720 + 2 * 9 = 11538.
    return pixels[(row * cell_height + y) * text_width + column * cell_width + x];
  }
};

// The highest bit is the leftmost dot. The font is 8 dots wide, so x runs from 0 to 7; the ninth
// dot of a cell is not in it.
bool font_dot(std::uint8_t ch, int x, int line) { return bios_font_8x16()[ch * 16 + line] & (0x80 >> x); }

TEST(WindowScreen, TextCellsAreTheFontInNineDotsWithTheAttributeColours) {
  TextPicture picture;
  // Attribute 0x1E is background 1, blue, under foreground 14, yellow.
  picture.put(2, 1, 'A', 0x1E);
  picture.draw();
  for (int line = 0; line < cell_height; ++line) {
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(picture.dot(2, 1, x, line), font_dot('A', x, line) ? yellow : blue) << x << "," << line;
    // A is not a line character, so its ninth dot stays background even where the eighth is lit.
    EXPECT_EQ(picture.dot(2, 1, 8, line), blue) << "ninth dot of line " << line;
  }
  EXPECT_EQ(picture.dot(3, 1, 0, 0), black);  // cell 3 is still blank
}

TEST(WindowScreen, OnlyTheLineCharactersRepeatTheirEighthDotInTheNinth) {
  // C0 and DF are the ends of the range that repeats, B1 and B2 shaded blocks outside it.
  struct {
    std::uint8_t ch;
    bool repeats;
  } cases[] = {{0xC0, true}, {0xC4, true}, {0xDB, true}, {0xDF, true}, {0xB1, false}, {0xB2, false}};
  for (const auto& c : cases) {
    TextPicture picture;
    picture.put(0, 0, c.ch, 0x07);
    picture.draw();
    bool tested = false;
    for (int line = 0; line < cell_height; ++line) {
      // On a line whose eighth dot is dark the ninth is background under either rule, so only lit
      // ones tell them apart. The flag keeps a character without such lines from passing untested.
      if (!font_dot(c.ch, 7, line)) continue;
      tested = true;
      EXPECT_EQ(picture.dot(0, 0, 8, line), c.repeats ? light_grey : black)
          << std::hex << int(c.ch) << " line " << line;
    }
    EXPECT_TRUE(tested) << "the font has no eighth dot in " << std::hex << int(c.ch);
  }
}

TEST(WindowScreen, BlinkingTextShowsOnlyItsBackgroundInTheOffPhase) {
  TextPicture picture;
  picture.put(0, 0, 0xDB, 0xFE);  // blinking yellow on light grey: bit 7 blinks, the background has 3 bits
  // The first flag is the cursor's phase, the second that of blinking text.
  picture.draw({true, true});
  EXPECT_EQ(picture.dot(0, 0, 3, 8), yellow);
  picture.draw({true, false});
  for (int line = 0; line < cell_height; ++line)
    for (int x = 0; x < cell_width; ++x) ASSERT_EQ(picture.dot(0, 0, x, line), light_grey) << x << "," << line;
}

TEST(WindowScreen, TheCursorIsABlinkingUnderlineThatCanBeHidden) {
  // Collects the lines of the cell at column 5, row 3 that hold the foreground colour. The cell is
  // a space, so only the cursor can light them, and a lit line must run across all nine dots.
  auto underline_lines = [](const TextPicture& p) {
    std::vector<int> lines;
    for (int line = 0; line < cell_height; ++line) {
      int lit = 0;
      for (int x = 0; x < cell_width; ++x) lit += p.dot(5, 3, x, line) == light_grey;
      if (lit) {
        EXPECT_EQ(lit, cell_width) << "line " << line;
        lines.push_back(line);
      }
    }
    return lines;
  };
  TextPicture picture;
  picture.put(5, 3, ' ', 0x07);
  picture.state.cursor_column = 5;
  picture.state.cursor_row = 3;
  picture.state.cursor_shown = true;
  picture.draw({true, true});
  EXPECT_EQ(underline_lines(picture), (std::vector<int>{13, 14}));
  picture.draw({false, true});
  EXPECT_TRUE(underline_lines(picture).empty());
  picture.state.cursor_shown = false;
  picture.draw({true, true});
  EXPECT_TRUE(underline_lines(picture).empty());
}

TEST(WindowScreen, VgaBlinkRates) {
  // 70.09 frames a second: the cursor changes every 8 frames, blinking text every 16.
  struct {
    double seconds;
    Blink blink;
  } cases[] = {{0.0, {true, true}},   {0.10, {true, true}},  {0.12, {false, true}},
               {0.24, {true, false}}, {0.35, {false, false}}, {0.46, {true, true}}};
  // The cursor changes every 0.114 s and the text every 0.228 s. At 0.24 s, frame 16, the cursor
  // has changed twice and is on again while the text has just gone off; at 0.46 s, frame 32, both
  // are back on.
  for (const auto& c : cases) EXPECT_EQ(blink_at(c.seconds), c.blink) << c.seconds;
}

TEST(WindowScreen, GraphicsFramesAreTheDacColoursAtEightBits) {
  ScreenState state;
  state.graphics = true;
  state.width = 3;
  state.height = 2;
  state.pixels = {0, 1, 2, 2, 1, 0};
  const std::uint8_t red_ish[3] = {63, 0, 1}, brown[3] = {32, 16, 0};
  std::copy(red_ish, red_ish + 3, state.dac[1]);
  std::copy(brown, brown + 3, state.dac[2]);
  std::vector<std::uint32_t> pixels(4 * 2, 0);  // one spare column: the pitch is wider than the frame
  draw_screen(state, {}, pixels.data(), 4);
  // Six-bit 63, 32, 16 and 1 become FF, 82, 41 and 04. The fourth pixel of each row keeps its 0,
  // as drawing must not write into the spare column.
  EXPECT_EQ(pixels, (std::vector<std::uint32_t>{black, 0xFFFF0004, 0xFF824100, 0, 0xFF824100, 0xFFFF0004, black, 0}));
}

TEST(WindowScreen, TheCopyOfTheMachineBlacksOutRowsPastVideoMemory) {
  PlatformConfig config;
  // 1024 KB hold 1,048,576 pixels, but 1280 by 1024 needs 1,310,720.
  config.vram_kb = 1024;
  power_on(config);
  ASSERT_EQ(vbe_set_mode(0x107), vbe_ok);
  // With 9 in the guard as well, a copy that read on past video memory would show 9 where 0 is
  // expected.
  std::fill(machine.memory.begin(), machine.memory.end(), 9);  // the guard too
  dac_write(9, 1, 2, 3);
  ScreenState state;
  capture_screen(state);
  platform_stop();
  ASSERT_TRUE(state.graphics);
  EXPECT_EQ(frame_size(state), (Size{1280, 1024}));
  ASSERT_EQ(state.pixels.size(), 1280u * 1024u);
  EXPECT_EQ(state.pixels[1024 * 1024 - 1], 9);
  // Memory ends inside row 819, at column 256, so the black begins in the middle of a row.
  EXPECT_EQ(state.pixels[1024 * 1024], 0);
  EXPECT_EQ(state.pixels.back(), 0);
  EXPECT_EQ(state.dac[9][2], 3);
}

TEST(WindowScreen, TheCopyOfTheTextScreenHasTheCursor) {
  power_on();
  console_goto(7, 4);
  console_write("x");
  ScreenState state;
  capture_screen(state);
  EXPECT_FALSE(state.graphics);
  EXPECT_EQ(frame_size(state), (Size{720, 400}));
  // The console counts from 1 and the copy from 0, so (7, 4) is cell [3][6]; writing the x then
  // moved the cursor on to column 7.
  EXPECT_EQ(state.cells[3][6][0], 'x');
  EXPECT_EQ(state.cursor_column, 7);
  EXPECT_EQ(state.cursor_row, 3);
  EXPECT_TRUE(state.cursor_shown);
  bios_set_mode(0x12);
  console_cursor_shape(CursorShape::Hidden);
  // The same state is filled a second time, so what the first copy left in it must be replaced.
  capture_screen(state);
  EXPECT_FALSE(state.cursor_shown);
  EXPECT_FALSE(state.graphics) << "mode 12h shows teletype text";
  EXPECT_EQ(frame_size(state), (Size{640, 480}));
  platform_stop();
}

TEST(WindowScreen, The200And400LineModesAreShownAtFourToThree) {
  struct {
    // Frames of 200 or 400 lines get a height of three quarters of their width, 720 by 400
    // becoming 720 by 540; the taller ones keep their size.
    Size frame, display;
  } cases[] = {{{720, 400}, {720, 540}},  {{320, 200}, {320, 240}},   {{640, 400}, {640, 480}},
               {{640, 480}, {640, 480}},  {{800, 600}, {800, 600}},   {{1280, 1024}, {1280, 1024}}};
  for (const auto& c : cases) EXPECT_EQ(display_size(c.frame), c.display) << c.frame.width << "x" << c.frame.height;
}

TEST(WindowScreen, FramesTakeTheLargestWholeFactorCentredOrShrinkKeepingTheirShape) {
  // For 320 by 240 in 720 by 540 the factor 2.25 is cut to 2, and the spare 80 by 60 is halved
  // into the offsets 40 and 30. An odd remainder rounds down: (1279 - 640) / 2 gives 319. An
  // output of no size gives an empty place.
  struct {
    Size display, output;
    Placement place;
  } cases[] = {
      {{720, 540}, {720, 540}, {0, 0, 720, 540}},
      {{320, 240}, {720, 540}, {40, 30, 640, 480}},
      {{320, 240}, {1280, 1024}, {0, 32, 1280, 960}},
      {{640, 480}, {1920, 1080}, {320, 60, 1280, 960}},
      {{640, 480}, {1279, 1023}, {319, 271, 640, 480}},  // a pixel short of twice: once, not blurred
      {{640, 480}, {600, 600}, {0, 75, 600, 450}},
      {{1280, 1024}, {720, 540}, {22, 0, 675, 540}},     // too small for once: shrunk, keeping its shape
      {{640, 480}, {0, 0}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(place_frame(c.display, c.output), c.place) << c.display.width << " in " << c.output.width << "x"
                                                          << c.output.height;
}

TEST(WindowScreen, AScreenSaverFillsItsWindowAtTheFramesShape) {
  // The tighter side sets the scale: in 1366 by 768 the height allows a width of 1024, and the 342
  // left over give an offset of 171.
  struct {
    Size display, output;
    Placement place;
  } cases[] = {
      {{640, 480}, {1024, 768}, {0, 0, 1024, 768}},    // between whole factors: filled all the same
      {{640, 480}, {1366, 768}, {171, 0, 1024, 768}},
      {{320, 240}, {400, 600}, {0, 150, 400, 300}},
      {{1280, 1024}, {600, 300}, {112, 0, 375, 300}},
      {{640, 480}, {0, 0}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fill_frame(c.display, c.output), c.place) << c.display.width << " in " << c.output.width << "x"
                                                         << c.output.height;
}

TEST(WindowScreen, TheWindowGrowsOnlyWhereTheModeNeedsMoreAndTheDesktopHasRoom) {
  // Width and height are settled separately: each grows to what is needed, cut to the room, but
  // not below what the window has. So 1000 by 500 becomes 1000 by 600 when 800 by 600 is needed.
  struct {
    Size window, needed, room, result;
  } cases[] = {
      {{720, 540}, {640, 480}, {1280, 1024}, {720, 540}},     // smaller mode: unchanged
      {{720, 540}, {1280, 1024}, {1280, 1024}, {1280, 1024}},
      {{720, 540}, {1280, 1024}, {1280, 1000}, {1280, 1000}},  // as far as the desktop goes
      {{720, 540}, {800, 600}, {1920, 1080}, {800, 600}},
      {{1000, 500}, {800, 600}, {1920, 1080}, {1000, 600}},
      {{720, 540}, {1024, 768}, {700, 500}, {720, 540}},       // never shrinks
  };
  for (const auto& c : cases) EXPECT_EQ(grown_window(c.window, c.needed, c.room), c.result);
}

}  // namespace
