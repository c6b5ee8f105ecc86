// Graphics text, lines, the grid and the corner prompts, checked against the adapter's font.
#include "graphics/text.h"

#include <cstring>
#include <set>
#include <string>

#include "graphics/palette.h"
#include "graphics/video_state.h"
#include "platform/video.h"
#include "tests/support.h"

namespace {

class TextTest : public HeadlessPc {
 protected:
  void SetUp() override {
    HeadlessPc::SetUp();
    video.rom_font = bios_font_8x16();
    corner_saved = 0;
  }
  void mode(std::int16_t number) {
    if (number != 0x13) {
      ASSERT_EQ(detect_vesa(), 1);
    }
    set_video_mode(number);
  }
  std::uint8_t at(int x, int y) { return video_memory()[y * video.width + x]; }
  // Pixel (x, y) of the screen as a cell of `text` at (left, top) shows it.
  static std::uint8_t expected(const char* text, int left, int top, int x, int y, std::uint8_t fg, std::uint8_t bg) {
    unsigned char code = static_cast<unsigned char>(text[(x - left) / 8]);
    return bios_font_8x16()[code * 16 + (y - top)] & (0x80 >> ((x - left) % 8)) ? fg : bg;
  }
  // Counts the pixels of the text's cells that differ from the font.
  int cell_errors(const char* text, int left, int top, std::uint8_t fg, std::uint8_t bg) {
    int errors = 0;
    for (int y = top; y < top + 16; ++y)
      for (int x = left; x < left + 8 * static_cast<int>(std::strlen(text)); ++x)
        errors += at(x, y) != expected(text, left, top, x, y, fg, bg);
    return errors;
  }
  // Pixels of a stable pattern, so that a restored corner can be told from a redrawn one.
  void paint_pattern() {
    for (int y = 0; y < video.height; ++y)
      for (int x = 0; x < video.width; ++x)
        put_pixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::uint8_t>(x * 7 + y * 13));
  }
};

}  // namespace

TEST_F(TextTest, TextIsOpaqueAndClippedAtTheRightAndBottomEdges) {
  mode(0x13);
  std::memset(vga_window() + 64000, 0xEE, 1536);  // the unseen rest of the 64 KB window
  paint_pattern();
  draw_text("Ab", 312, 185, 9, 4);  // 'b' lies past x = 319, font row 15 on row 200
  for (int y = 185; y < 200; ++y)
    for (int x = 312; x < 320; ++x) EXPECT_EQ(at(x, y), expected("Ab", 312, 185, x, y, 9, 4)) << x << "," << y;
  for (int i = 64000; i < 65536; ++i) ASSERT_EQ(vga_window()[i], 0xEE) << "offset " << i;
  for (int y = 186; y < 200; ++y)  // what would wrap to the start of the next row
    for (int x = 0; x < 8; ++x) EXPECT_EQ(at(x, y), std::uint8_t(x * 7 + y * 13)) << x << "," << y;
}

TEST_F(TextTest, CodesAbove127UseTheirOwnPatterns) {
  mode(0x101);
  draw_text("\x94\xDB\xFD\xC9", 600, 300, 200, 1);  // o with diaeresis, full block, superscript two, a corner
  EXPECT_EQ(cell_errors("\x94\xDB\xFD\xC9", 600, 300, 200, 1), 0);
  EXPECT_EQ(at(608, 305), 200);  // the full block is all foreground
}

TEST_F(TextTest, EmptyTextAndLinesTouchOnlyTheirPixels) {
  struct Case {
    const char* what;
    void (*draw)();
    std::set<std::pair<int, int>> pixels;
  };
  const Case cases[] = {
      {"empty text", [] { draw_text("", 10, 10, 9, 9); }, {}},
      {"hline of one", [] { draw_hline(5, 5, 7, 9); }, {{5, 7}}},
      {"hline backwards", [] { draw_hline(6, 5, 7, 9); }, {}},
      {"hline", [] { draw_hline(3, 6, 2, 9); }, {{3, 2}, {4, 2}, {5, 2}, {6, 2}}},
      {"vline of one", [] { draw_vline(4, 4, 8, 9); }, {{8, 4}}},
      {"vline backwards", [] { draw_vline(5, 4, 8, 9); }, {}},
      {"vline", [] { draw_vline(197, 199, 319, 9); }, {{319, 197}, {319, 198}, {319, 199}}},
  };
  for (const Case& c : cases) {
    mode(0x13);
    c.draw();
    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        if (at(x, y)) drawn.insert({x, y});
    EXPECT_EQ(drawn, c.pixels) << c.what;
  }
}

TEST_F(TextTest, GridLinesAndLabelsByMode) {
  struct Label {
    const char* text;
    int x, y;
  };
  struct Case {
    std::int16_t mode;
    std::vector<int> columns, rows;  // the sixth is the centre line
    std::vector<Label> labels;
  };
  std::vector<int> columns_101, rows_101;
  for (int j = 0; j <= 10; ++j) {
    columns_101.push_back(54 + 53 * j);
    rows_101.push_back(39 + 40 * j);
  }
  const Case cases[] = {
      {0x13,
       {29, 55, 81, 107, 133, 159, 185, 211, 237, 263, 289},
       {19, 35, 51, 67, 83, 99, 115, 131, 147, 163, 179},
       {{"-2", 0, 27}, {" 2", 0, 155}, {"-2", 43, 184}, {"2", 259, 184}, {" 0", 0, 92}, {"0", 156, 184},
        {"a", 207, 184}, {" b", 0, 123}}},
      {0x101,
       columns_101,
       rows_101,
       {{"-2", 0, 71}, {" 2", 0, 391}, {"-2", 95, 464}, {"2", 527, 464}, {" 0", 0, 232}, {"0", 316, 464},
        {"a", 421, 464}, {" b", 0, 311}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    mode(c.mode);
    load_palette(LyapunovMap, 0);
    draw_grid();
    const int w = video.width, h = video.height;
    // The top row and the right column cross every line and no label.
    std::vector<int> columns, rows;
    for (int x = 0; x < w; ++x)
      if (at(x, 0)) {
        columns.push_back(x);
        EXPECT_EQ(at(x, 0), x == c.columns[5] ? 215 : 230) << "column " << x;
      }
    for (int y = 0; y < h; ++y)
      if (at(w - 1, y)) {
        rows.push_back(y);
        EXPECT_EQ(at(w - 1, y), y == c.rows[5] ? 215 : 230) << "row " << y;
      }
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(rows, c.rows);
    // Later lines cross the centre lines with their own colour.
    EXPECT_EQ(at(c.columns[5], c.rows[5]), 215);
    EXPECT_EQ(at(c.columns[5], c.rows[8]), 230);
    EXPECT_EQ(at(c.columns[2], c.rows[5]), 230);
    for (const Label& label : c.labels)
      EXPECT_EQ(cell_errors(label.text, label.x, label.y, 128, 0), 0) << '"' << label.text << "\" at " << label.x;
  }
}

TEST_F(TextTest, CornerPromptsAndTheirRemoval) {
  struct Case {
    const char* what;
    std::vector<int> kinds;    // corner_saved is set to 1 after kind 1, as the map does
    const char* shown;         // the prompt on the screen after the kinds, or nullptr for the picture
  };
  const Case cases[] = {
      {"save prompt", {1}, " Tab for GIF save "},
      {"save prompt, then Tab", {1, 3}, nullptr},
      {"save prompt, then the grid prompt over it", {1, 2}, " Tab for grid     "},
      {"both prompts, then Tab", {1, 2, 3}, nullptr},
      {"grid prompt alone, then Tab", {2, 3}, nullptr},
      {"other kinds", {0, 4, -1}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::int16_t m : {std::int16_t{0x13}, std::int16_t{0x105}}) {
      mode(m);
      paint_pattern();
      std::vector<std::uint8_t> picture(video_memory(), video_memory() + video.width * video.height);
      corner_saved = 0;
      for (int kind : c.kinds) {
        corner_label(static_cast<std::int16_t>(kind));
        if (kind == 1) corner_saved = 1;
      }
      if (c.shown) {
        EXPECT_EQ(cell_errors(c.shown, 0, 0, 83, 0), 0) << "mode " << m;
      }
      // Outside the 144 x 16 corner nothing changes; with no prompt shown, nothing at all.
      int changed = 0;
      for (int y = 0; y < video.height; ++y)
        for (int x = 0; x < video.width; ++x)
          if (at(x, y) != picture[y * video.width + x]) {
            ++changed;
            EXPECT_TRUE(c.shown && x < 144 && y < 16) << "mode " << m << " pixel " << x << "," << y;
          }
      if (!c.shown) {
        EXPECT_EQ(changed, 0) << "mode " << m;
      }
    }
  }
}
