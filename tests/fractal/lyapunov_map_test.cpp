// The exponent map: its colour rule, scale bar, rows, stop, prompts, and its threads.
#include "fractal/lyapunov_map.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "fractal/image_parameters.h"
#include "fractal/lyapunov.h"
#include "fractal/map_row.h"
#include "graphics/palette.h"
#include "tests/gif/gif_judge.h"
#include "tests/gif/save_fixture.h"

namespace {

using Screen = std::vector<std::uint8_t>;

// The map as a plain loop on this thread would draw it, for rows first to last - 1.
Screen reference_rows(const MapFrame& frame, int first, int last) {
  Screen rows;
  for (int row = first; row < last; ++row) {
    double b = -3.0 + row * (6.0 / frame.height);
    for (int col = 0; col < frame.width; ++col) {
      double a = -3.0 + col * (6.0 / frame.width);
      rows.push_back(exponent_colour(
          lyapunov_estimate(frame.formula, a, b, frame.c, frame.d, frame.x0, frame.y0, 100, 200)));
    }
  }
  return rows;
}

std::uint8_t font_pixel(const char* text, int left, int top, int x, int y, std::uint8_t fg, std::uint8_t bg) {
  unsigned char code = static_cast<unsigned char>(text[(x - left) / 8]);
  return bios_font_8x16()[code * 16 + (y - top)] & (0x80 >> ((x - left) % 8)) ? fg : bg;
}

// Pixels of the text's cells in `screen` that differ from the font, rows past `height` not counted.
int cell_errors(const Screen& screen, int width, int height, const char* text, int left, int top,
                std::uint8_t fg = 128, std::uint8_t bg = 0) {
  int errors = 0;
  for (int y = top; y < top + 16 && y < height; ++y)
    for (int x = left; x < left + 8 * static_cast<int>(std::strlen(text)) && x < width; ++x)
      errors += screen[y * width + x] != font_pixel(text, left, top, x, y, fg, bg);
  return errors;
}

struct ModeCase {
  std::int16_t mode;
  int width, height, left, top, bar_rows;
};
const ModeCase mode_cases[] = {
    {0x13, 320, 200, 32, 88, 25},     {0x101, 640, 480, 192, 210, 60}, {0x103, 800, 600, 272, 263, 75},
    {0x105, 1024, 768, 384, 336, 96}, {0x107, 1280, 1024, 512, 448, 128},
};

class MapTest : public SaveTest {
 protected:
  void TearDown() override {
    map_threads = 0;
    SaveTest::TearDown();
  }
  // A machine in `mode` with the map palette and the map's formula; then the map, with `keys`.
  void map(std::int16_t mode, const std::string& keys, std::int16_t formula = Gamma, double c = 1, double d = 1) {
    PlatformConfig config;
    config.dump_dir = dir_ + "/dumps";
    std::filesystem::create_directories(config.dump_dir);
    start(mode, keys, config);
    load_palette(LyapunovMap, Black);
    image.formula = formula;
    image.c = c;
    image.d = d;
    image.x0 = image.y0 = 0.1;
    image.colour_scheme = LyapunovMap;
    frame_ = current_map_frame();
    render_lyapunov_map();
  }
  // What the screen holds below the map's rows: the bar and labels, the prompt erased.
  Screen untouched_screen() {
    Screen kept = screen();
    std::fill(kept.begin(), kept.end(), 0);
    const ScaleBar bar = scale_bar();
    for (int i = 0; i < 256; ++i)
      for (int j = 0; j < bar.height; ++j) kept[(bar.top + j) * video.width + bar.left + i] = static_cast<std::uint8_t>(i);
    const int below = bar.top + bar.height + 8;
    auto text = [&](const char* s, int x, int y) {
      for (int py = y; py < y + 16 && py < video.height; ++py)
        for (int px = x; px < x + 8 * static_cast<int>(std::strlen(s)); ++px)
          kept[py * video.width + px] = font_pixel(s, x, y, px, py, 128, 0);
    };
    text("Lyapunov exponent scale", bar.left + 40, bar.top - 20);
    text("-2", bar.left + 16, below);
    text("0", bar.left + 124, below);
    text("2", bar.left + 232, below);
    text("            ", bar.left + 80, below + 64);
    return kept;
  }
  // The screen the map should leave with `rows` rows shown, outside the top-left prompt corner.
  void expect_rows_shown(int rows) {
    Screen expected = untouched_screen();
    // Each case's reference once: a test may draw the same map several times.
    Screen& shown = references_[{video.mode, rows}];
    if (shown.empty()) shown = reference_rows(frame_, 0, rows);
    std::copy(shown.begin(), shown.end(), expected.begin());
    Screen actual = screen();
    int differences = 0, first = -1;
    for (std::size_t i = 0; i < actual.size(); ++i) {
      bool corner = i % video.width < 144 && i / video.width < 16;
      if (!corner && actual[i] != expected[i]) {
        if (first < 0) first = static_cast<int>(i);
        ++differences;
      }
    }
    EXPECT_EQ(differences, 0) << "first at (" << first % video.width << ", " << first / video.width << ")";
  }
  std::string dump(int number) const {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", number);
    return dir_ + "/dumps/" + name;
  }

  MapFrame frame_{};
  std::map<std::pair<int, int>, Screen> references_;
};

}  // namespace

TEST(MapColour, ClampAndTruncate) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, int> cases[] = {
      {-100, 6}, {-1.9, 6}, {-1, 64}, {0, 128}, {1, 192}, {1.9, 249}, {100, 249},
      {-inf, 6}, {inf, 249}, {std::nan(""), 0},  // no value at all: black, off the scale
  };
  for (auto [exponent, index] : cases) EXPECT_EQ(exponent_colour(exponent), index) << exponent;
  // The bar's column i stands for i / 64 - 2.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(exponent_colour(i / 64.0 - 2), std::clamp(i, 6, 249)) << i;
}

TEST(MapRow, BetaAndGammaIgnoreCAndD) {
  std::atomic<bool> stop{false};
  for (std::int16_t formula : {Standard, Beta, Gamma}) {
    MapFrame one{formula, 0.5, 0.5, 0.1, 0.1, 320, 200}, other = one;
    other.c = 1.5;
    other.d = 1.3;
    for (int row : {0, 77, 199}) {
      std::uint8_t first[320], second[320];
      ASSERT_TRUE(compute_map_row(one, row, first, stop));
      ASSERT_TRUE(compute_map_row(other, row, second, stop));
      EXPECT_EQ(std::memcmp(first, second, 320) == 0, formula != Standard) << formula_name(formula) << " row " << row;
    }
  }
  stop = true;
  std::uint8_t unused[320];
  MapFrame frame{Gamma, 1, 1, 0.1, 0.1, 320, 200};
  EXPECT_FALSE(compute_map_row(frame, 5, unused, stop)) << "a stopped row gives up";
}

TEST(MapRow, EqualsTheScalarEstimatorPixelForPixelOnASmallScreen) {
  // A width that is no multiple of the pixels computed together, so every row ends in a rest.
  std::atomic<bool> stop{false};
  for (std::int16_t formula : {Standard, Alpha, Beta, Gamma}) {
    const MapFrame frame{formula, 0.8, 1.3, 0.1, 0.1, 45, 7};
    const Screen expected = reference_rows(frame, 0, frame.height);
    Screen rows(expected.size());
    for (int row = 0; row < frame.height; ++row) ASSERT_TRUE(compute_map_row(frame, row, &rows[row * 45], stop));
    EXPECT_TRUE(rows == expected) << formula_name(formula);
  }
}

TEST_F(MapTest, ScaleBarAndLabelsInEveryMode) {
  for (const ModeCase& m : mode_cases) {
    SCOPED_TRACE(m.mode);
    start(m.mode, "");
    std::memset(vga_window() + 64000, 0xEE, 1536);  // the unseen rest of mode 13h's window
    ScaleBar bar = scale_bar();
    EXPECT_EQ(bar.left, m.left);
    EXPECT_EQ(bar.top, m.top);
    EXPECT_EQ(bar.height, m.bar_rows);
    draw_scale_bar();
    Screen s = screen();
    auto at = [&](int x, int y) { return int(s[y * m.width + x]); };
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(at(m.left + i, m.top), i);
      ASSERT_EQ(at(m.left + i, m.top + m.bar_rows - 1), i);
    }
    EXPECT_EQ(at(m.left - 1, m.top), 0);
    EXPECT_EQ(at(m.left + 256, m.top), 0);
    EXPECT_EQ(at(m.left, m.top - 1), 0);
    EXPECT_EQ(at(m.left, m.top + m.bar_rows), 0);
    const int below = m.top + m.bar_rows + 8;
    EXPECT_EQ(cell_errors(s, m.width, m.height, "Lyapunov exponent scale", m.left + 40, m.top - 20), 0);
    EXPECT_EQ(cell_errors(s, m.width, m.height, "-2", m.left + 16, below), 0);
    EXPECT_EQ(cell_errors(s, m.width, m.height, "0", m.left + 124, below), 0);
    EXPECT_EQ(cell_errors(s, m.width, m.height, "2", m.left + 232, below), 0);
    EXPECT_EQ(cell_errors(s, m.width, m.height, "Press a key:", m.left + 80, m.top + m.bar_rows + 72), 0);
    if (m.mode == 0x13) {
      EXPECT_EQ(m.top + m.bar_rows + 72 + 15, 200) << "the prompt's last font row would be row 200";
      for (int i = 64000; i < 65536; ++i) ASSERT_EQ(vga_window()[i], 0xEE) << "offset " << i;
    }
    platform_stop();
  }
}

TEST_F(MapTest, AKeyStopsTheMapAfterTheRowItCameIn) {
  struct Case {
    std::int16_t mode;
    int idle;  // the key shows itself to the test after row idle + 1
    int threads;
  };
  // In 107h all threads run far ahead of a stop at row 24; none of their rows may show.
  const Case cases[] = {{0x13, 0, 0}, {0x13, 9, 1}, {0x107, 23, 0}, {0x107, 23, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.mode << std::dec << ", " << c.idle + 1 << " rows, threads "
                                    << c.threads);
    map_threads = c.threads;
    // Start, the stop, then no Tab at the save and the grid prompts.
    map(c.mode, "x<idle " + std::to_string(c.idle) + ">s<idle 1>n<idle 1>m", Standard, 0.9, 1.2);
    expect_rows_shown(c.idle + 1);
    EXPECT_DOUBLE_EQ(image.b, -3.0 + c.idle * (6.0 / video.height));
    EXPECT_DOUBLE_EQ(image.a, 3.0 - 6.0 / video.width);
    platform_stop();
  }
}

TEST_F(MapTest, FirstAndLastPixelsAndTheSameMapWithAnyThreadCount) {
  Screen first_map;
  for (int threads : {1, 2, 0}) {
    SCOPED_TRACE(threads);
    map_threads = threads;
    map(0x13, "x<idle 1000>n<idle 1>m");  // the whole map, then no Tab at either prompt
    expect_rows_shown(200);
    Screen s = screen();
    // Pixel (0, 0) lies under the prompts; the corner buffer kept it.
    EXPECT_EQ(corner_buffer[0][0], exponent_colour(lyapunov_estimate(Gamma, -3, -3, 1, 1, 0.1, 0.1, 100, 200)));
    EXPECT_EQ(s.back(), exponent_colour(lyapunov_estimate(Gamma, -3 + 319 * (6.0 / 320), -3 + 199 * (6.0 / 200), 1,
                                                          1, 0.1, 0.1, 100, 200)));
    EXPECT_DOUBLE_EQ(image.a, 3 - 6.0 / 320);
    EXPECT_DOUBLE_EQ(image.b, 3 - 6.0 / 200);
    if (first_map.empty()) first_map = s;
    EXPECT_TRUE(s == first_map) << "bit for bit the map of one thread";
    platform_stop();
  }
}

TEST_F(MapTest, AllNineNamesTakenGivesTheGridPromptAtOnceAndTheBoxAtTheEnd) {
  for (int n = 1; n <= 9; ++n) std::ofstream("velmori" + std::to_string(n) + ".gif") << "kept " << n;
  // Start, stop after row 1, the grid prompt, the box: a save prompt would leave the box no key.
  map(0x13, "xs<idle 1>g<idle 1>q");
  EXPECT_EQ(adapter_mode(), 3);
  EXPECT_EQ(box_line(3), "9  velmoriX.gif files exist.  ");
  EXPECT_EQ(box_line(4), "Rename some and try again.    ");
  IndexedPng at_grid_prompt;
  ASSERT_TRUE(read_indexed_png(dump(3), at_grid_prompt));
  EXPECT_EQ(cell_errors(at_grid_prompt.pixels, 320, 200, " Tab for grid     ", 0, 0, 83, 0), 0);
  for (int n = 1; n <= 9; ++n) {
    std::ifstream in("velmori" + std::to_string(n) + ".gif");
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "kept " + std::to_string(n));
  }
}

TEST_F(MapTest, TabAtBothPromptsSavesTheMapWithoutTheGridThenDrawsTheGrid) {
  // Start, stop after row 1; Tab, the key after the tune; Tab, the key over the grid; the box.
  map(0x13, "xs<idle 1><Tab><idle 1>k<idle 1><Tab><idle 1>m<idle 1>q");
  EXPECT_EQ(adapter_mode(), 3);
  EXPECT_EQ(box_line(3), "Image saved as velmori1.gif;  ");

  Screen expected = untouched_screen();
  Screen first_row = reference_rows(frame_, 0, 1);
  std::copy(first_row.begin(), first_row.end(), expected.begin());
  DecodedGif gif;
  std::string error;
  ASSERT_TRUE(decode_gif("velmori1.gif", gif, error)) << error;
  EXPECT_TRUE(gif.pixels == expected) << "the map alone, no label and no grid";

  // The screen at the key read over the grid: the map, the grid, the corner the map's own.
  set_video_mode(0x13);
  std::copy(expected.begin(), expected.end(), vga_window());
  draw_grid();
  Screen with_grid = screen();
  IndexedPng over_grid;
  ASSERT_TRUE(read_indexed_png(dump(6), over_grid));
  int differences = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 317; ++x)  // the save's progress marks stand at the right
      differences += over_grid.pixels[y * 320 + x] != with_grid[y * 320 + x];
  EXPECT_EQ(differences, 0);
}

TEST_F(MapTest, NoTabAtEitherPromptLeavesNoFileNoBoxAndTheGridLabel) {
  map(0x13, "xs<idle 1>n<idle 1>m");
  EXPECT_EQ(adapter_mode(), 0x13) << "no box";
  EXPECT_FALSE(exists("velmori1.gif"));
  EXPECT_EQ(cell_errors(screen(), 320, 200, " Tab for grid     ", 0, 0, 83, 0), 0);
  EXPECT_EQ(corner_saved, 0);
  expect_rows_shown(1);
}
