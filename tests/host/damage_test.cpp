// The changed parts of a screen: what a window redraws after a frame, which must leave it just
// as a whole redraw would.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "host/damage.h"

namespace {

ScreenState graphics(int mode, int width, int height) {
  ScreenState state;
  state.mode = mode;
  state.graphics = true;
  state.width = width;
  state.height = height;
  state.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  for (int i = 0; i < 256; ++i) state.dac[i][0] = state.dac[i][1] = state.dac[i][2] = static_cast<std::uint8_t>(i / 4);
  return state;
}

bool covered(const std::vector<ScreenRect>& rects, int x, int y) {
  for (const ScreenRect& r : rects)
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
  return false;
}

long area(const std::vector<ScreenRect>& rects) {
  long sum = 0;
  for (const ScreenRect& r : rects) sum += long(r.width) * r.height;
  return sum;
}

}  // namespace

// An orbit's scattered new points: only the damage is redrawn, and the frame comes out as a
// whole redraw draws it, with the damage a small part of the screen.
TEST(WindowDamage, RedrawingTheDamageAloneGivesTheWholeRedraw) {
  ScreenState before = graphics(0x101, 640, 480), after = before;
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 300; ++i) {
      std::size_t at = random() % after.pixels.size();
      after.pixels[at] = static_cast<std::uint8_t>(after.pixels[at] + 1 + random() % 70);
    }
    std::vector<std::uint32_t> window(640 * 480), whole(640 * 480);
    draw_screen(before, {}, window.data(), 640);
    std::vector<ScreenRect> damage = screen_damage(before, after);
    draw_graphics_rects(after, damage, window.data(), 640);
    draw_screen(after, {}, whole.data(), 640);
    ASSERT_EQ(window, whole) << "round " << round;
    EXPECT_LT(area(damage), 640L * 480 / 3) << "round " << round;
    before = after;
  }
}

TEST(WindowDamage, EachChangedPixelIsCoveredAndNothingFarFromIt) {
  ScreenState before = graphics(0x13, 320, 200), after = before;
  after.pixels[5 * 320 + 7] = 9;
  after.pixels[150 * 320 + 300] = 9;
  after.pixels[199 * 320 + 319] = 9;  // the last pixel, at the frame's edge
  std::vector<ScreenRect> damage = screen_damage(before, after);
  EXPECT_TRUE(covered(damage, 7, 5));
  EXPECT_TRUE(covered(damage, 300, 150));
  EXPECT_TRUE(covered(damage, 319, 199));
  EXPECT_EQ(damage.size(), 3u);
  EXPECT_LE(area(damage), 3L * 32 * 16);
  for (const ScreenRect& r : damage) EXPECT_LE(r.x + r.width, 320);
  EXPECT_TRUE(screen_damage(after, after).empty());
}

TEST(WindowDamage, ANewPaletteModeOrTextScreenIsTheWholeFrame) {
  ScreenState picture = graphics(0x101, 640, 480);
  ScreenState palette = picture, mode = graphics(0x13, 320, 200), text;
  palette.dac[17][1] = 40;
  EXPECT_EQ(screen_damage(picture, palette), (std::vector<ScreenRect>{{0, 0, 640, 480}}));
  EXPECT_EQ(screen_damage(picture, mode), (std::vector<ScreenRect>{{0, 0, 320, 200}}));
  EXPECT_EQ(screen_damage(picture, text), (std::vector<ScreenRect>{{0, 0, 720, 400}}));
  ScreenState typed = text;
  typed.cells[3][4][0] = 'x';
  EXPECT_EQ(screen_damage(text, typed), (std::vector<ScreenRect>{{0, 0, 720, 400}}));
  EXPECT_TRUE(screen_damage(typed, typed).empty());
}

// A blink change redraws the blinking cells, a run of them along a row as one rectangle, and
// the cursor's cell; nothing for a phase that did not change, a hidden cursor or a teletype screen.
TEST(WindowDamage, ABlinkChangeMarksTheBlinkingCellsAndTheCursor) {
  ScreenState text;
  text.cells[2][10][1] = 0x8E;  // a run of three blinking cells
  text.cells[2][11][1] = 0x9F;
  text.cells[2][12][1] = 0x87;
  text.cells[2][13][1] = 0x7F;  // the brightest background, not blinking
  text.cells[24][79][1] = 0x80;  // the last cell
  text.cursor_column = 5;
  text.cursor_row = 7;
  ScreenState hidden = text, teletype = text, picture = graphics(0x13, 320, 200);
  hidden.cursor_shown = false;
  teletype.mode = 0x12;
  const ScreenRect run{90, 32, 27, 16}, last{711, 384, 9, 16}, cursor{45, 112, 9, 16};
  Blink on{true, true}, cursor_off{false, true}, text_off{true, false}, both_off{false, false};
  struct Case {
    const char* name;
    const ScreenState& state;
    Blink before, after;
    std::vector<ScreenRect> damage;
  } cases[] = {
      {"the same phase", text, on, on, {}},
      {"the cursor", text, on, cursor_off, {cursor}},
      {"blinking text", text, cursor_off, both_off, {run, last}},
      {"both", text, both_off, on, {run, last, cursor}},
      {"a hidden cursor", hidden, text_off, both_off, {}},
      {"a hidden cursor, blinking text", hidden, on, both_off, {run, last}},
      {"a teletype screen", teletype, on, both_off, {}},
      {"a graphics screen", picture, on, both_off, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(blink_damage(c.state, c.before, c.after), c.damage) << c.name;
}

// Redrawing only the blink's damage leaves the text screen as a whole redraw in the new phase
// draws it, from every phase to every other.
TEST(WindowDamage, RedrawingTheBlinkDamageAloneGivesTheWholeRedraw) {
  ScreenState text;
  std::mt19937 random(11);
  for (auto& row : text.cells)
    for (auto& cell : row) {
      cell[0] = static_cast<std::uint8_t>(random());
      cell[1] = static_cast<std::uint8_t>(random());
    }
  text.cursor_column = 79;
  text.cursor_row = 24;
  text.cells[24][79][1] = 0x17;  // the cursor on a cell that does not blink
  Size size = frame_size(text);
  const Blink phases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (Blink before : phases)
    for (Blink after : phases) {
      std::vector<std::uint32_t> window(size.width * size.height), whole(size.width * size.height);
      draw_screen(text, before, window.data(), size.width);
      draw_text_rects(text, after, blink_damage(text, before, after), window.data(), size.width);
      draw_screen(text, after, whole.data(), size.width);
      EXPECT_EQ(window, whole) << before.cursor_on << before.text_on << " to " << after.cursor_on << after.text_on;
    }
}
