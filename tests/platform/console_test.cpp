// The text console and standard output, as a PC shows them.
#include "platform/console.h"

#include <string>

#include "platform/environment.h"
#include "platform/video.h"
#include "tests/support.h"

using ConsoleTest = HeadlessPc;

TEST_F(ConsoleTest, WriteWrapsAtColumn80AndScrollsAtTheBottom) {
  console_text_colour(14);
  console_background(1);
  console_goto(1, 1);
  console_write("top");
  console_goto(79, 25);
  // The b fills the last cell of the screen, which scrolls at once and not at the next character.
  // Both letters therefore end on row 24 and the cursor stands at column 1 of row 25.
  console_write("ab");
  EXPECT_EQ(row_text(1, 1, 3), "   ") << "the screen scrolled";
  EXPECT_EQ(console_char(79, 24), 'a');
  EXPECT_EQ(console_char(80, 24), 'b');
  // The background is the high digit and the text colour the low one: 1 and 14 give 0x1E.
  EXPECT_EQ(console_attribute(80, 24), 0x1E);
  EXPECT_EQ(console_attribute(1, 25), 0x1E) << "the new line gets the current colours";
  EXPECT_EQ(console_column(), 1);
  EXPECT_EQ(console_row(), 25);
}

TEST_F(ConsoleTest, ColoursCombineIntoTheAttribute) {
  struct Case {
    int text, background, attribute;
  };
  // Adding 128 to the text colour sets the attribute's top bit, and only three bits of the
  // background count: 14 + 128 on 7 gives 0xFE, while 15 on 9 gives 0x1F, the same as on 1.
  const Case cases[] = {{7, 0, 0x07}, {14 + 128, 7, 0xFE}, {1, 7, 0x71}, {139, 1, 0x9B}, {15, 9, 0x1F}};
  for (const Case& c : cases) {
    console_text_colour(c.text);
    console_background(c.background);
    console_goto(5, 5);
    console_printf("%c", 'x');
    EXPECT_EQ(console_attribute(5, 5), c.attribute) << c.text << " on " << c.background;
  }
}

TEST_F(ConsoleTest, StandardOutputIsATeletype) {
  console_text_colour(12);
  console_background(4);
  console_clear();
  // The carriage return lets AB overwrite "No", the backspace lets C replace B, and the tab's
  // blanks from column 3 to 8 wipe out the rest of "No VESA" before z lands in column 9.
  stdout_write("\nNo VESA\rAB\bC\tz");
  EXPECT_EQ(row_text(2, 1, 10), "AC      z ") << "the tab writes blanks up to column 9";
  EXPECT_EQ(console_attribute(1, 2), 0x4C) << "a teletype keeps the cell's colours";
  stdout_printf("%d%%\a", 42);
  EXPECT_EQ(row_text(2, 9, 13), "z42% ") << "BEL prints nothing";
}

TEST_F(ConsoleTest, ScrollingARectangleMovesOnlyItsInside) {
  for (int row = 1; row <= 6; ++row) {
    console_goto(1, row);
    console_printf("row%d-abcdefgh", row);
  }
  // The arguments are the lines to scroll, the attribute of the blank lines, then top, left,
  // bottom and right, all inclusive. Columns 1, 2 and 8 lie outside and stay, so the digit in
  // column 4 tells which row moved where.
  bios_scroll_up(1, 0x1F, 1, 2, 4, 6);  // 0-based: rows 2 to 5, columns 3 to 7
  EXPECT_EQ(row_text(2, 1, 8), "row3-abc");
  EXPECT_EQ(row_text(4, 1, 8), "row5-abc");
  EXPECT_EQ(row_text(5, 1, 8), "ro     c");
  EXPECT_EQ(console_attribute(3, 5), 0x1F);
  EXPECT_EQ(row_text(1, 1, 8), "row1-abc");
  EXPECT_EQ(row_text(6, 1, 8), "row6-abc");
  // Scrolling by 0 lines clears the whole rectangle.
  bios_scroll_up(0, 0x07, 0, 0, 24, 79);
  EXPECT_EQ(row_text(1), std::string(80, ' '));
}

TEST_F(ConsoleTest, Mode13hClearFillsTheWholeScreen) {
  bios_set_mode(0x13);
  // In the graphics mode the attribute is the pixel value to fill with. The rectangle reaches
  // below the picture, so the fill has to stop at 320 * 200 = 64000 bytes.
  bios_scroll_up(0, 33, 0, 0, 29, 79);
  for (std::size_t i = 0; i < 64000; i += 997) EXPECT_EQ(video_memory()[i], 33);
  // Steps of 997 end at 63808, so the last pixel needs its own check.
  EXPECT_EQ(video_memory()[63999], 33);
  EXPECT_EQ(video_memory()[64000], 0) << "nothing past the screen";
}

TEST_F(ConsoleTest, FontHasTheVgaGlyphsInCodePage437Order) {
  const std::uint8_t* font = bios_font_8x16();
  // Counts the lit pixels of a glyph, which is 16 bytes, one for each row from the top; a full
  // block has 16 * 8 = 128.
  auto glyph_bits = [font](int code) {
    int bits = 0;
    for (int row = 0; row < 16; ++row) bits += __builtin_popcount(font[code * 16 + row]);
    return bits;
  };
  EXPECT_EQ(glyph_bits(0x00), 0);
  EXPECT_EQ(glyph_bits(0x20), 0);
  EXPECT_EQ(glyph_bits(0xDB), 128) << "full block";
  for (int code : {0x01, 0x02, 0x1F, 0x41, 0x7F, 0x94, 0xC9, 0xFD}) EXPECT_GT(glyph_bits(code), 4) << code;
  EXPECT_EQ(font[0xDC * 16], 0) << "lower half block: top row empty";
  EXPECT_EQ(font[0xDC * 16 + 15], 0xFF) << "lower half block: bottom row full";
}

TEST(EnvironmentQueries, AnswerAsConfigured) {
  power_on();
  // Zero is the answer under Windows, anything else means there is none. Bit 1 of the equipment
  // word tells of the coprocessor.
  EXPECT_NE(windows_query(), 0);
  EXPECT_EQ(equipment_word() & 2, 2);
  PlatformConfig config;
  config.windows = true;
  config.fpu = false;
  // A second power_on replaces the first configuration without a stop between them.
  power_on(config);
  EXPECT_EQ(windows_query(), 0);
  EXPECT_EQ(equipment_word() & 2, 0);
  platform_stop();
}
