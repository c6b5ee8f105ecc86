// The banked frame buffer: every pixel lands at its linear offset, whatever the window data.
#include <cstring>
#include <tuple>
#include <utility>

#include "graphics/video_state.h"
#include "platform/video.h"
#include "tests/support.h"

namespace {

PlatformConfig adapter(int window_kb, int granularity_kb, long vram_kb = 4096) {
  PlatformConfig config;
  config.window_kb = window_kb;
  config.granularity_kb = granularity_kb;
  config.vram_kb = vram_kb;
  return config;
}

// Reads the adapter's memory directly, past the window and the bank bookkeeping, so it can judge
// put_pixel() and get_pixel() independently.
std::uint8_t memory_at(std::int16_t x, std::int16_t y) { return video_memory()[std::size_t(y) * video.width + x]; }

// A pattern that differs between neighbouring pixels and rows.
std::uint8_t pattern(int x, int y) { return static_cast<std::uint8_t>(x * 7 + y * 13 + 1); }

}  // namespace

// The parameter is a pair of window size and granularity in KB, then the mode number. Seven pairs
// with four modes give 28 runs.
class BankedModes : public ::testing::TestWithParam<std::tuple<std::pair<int, int>, int>> {
 protected:
  // Runs even when an ASSERT leaves the test early, so the next combination starts with the
  // machine stopped.
  void TearDown() override { platform_stop(); }
};

TEST_P(BankedModes, FillAndPixelsLandAtTheirLinearOffsets) {
  auto [window, mode] = GetParam();
  auto [window_kb, granularity_kb] = window;
  power_on(adapter(window_kb, granularity_kb));
  ASSERT_EQ(detect_vesa(), 1);
  set_video_mode(static_cast<std::int16_t>(mode));
  fill_screen(42);
  for (int y = 0; y < video.height; y += 3)
    for (int x = 0; x < video.width; x += 5) ASSERT_EQ(memory_at(x, y), 42) << x << "," << y;
  // The starting column shifts by row (0, 3, 2, 1, then again), so a quarter of the pixels is
  // written and four successive rows together touch every column.
  for (int y = 0; y < video.height; ++y)
    for (int x = (y * 3) % 4; x < video.width; x += 4) put_pixel(x, y, pattern(x, y));
  // Drops the bank left by the last write, so the reads have to position the window for
  // themselves.
  video.current_bank = -1;
  for (int y = 0; y < video.height; ++y)
    for (int x = (y * 3) % 4; x < video.width; x += 4) {
      // Memory is checked before get_pixel(), which tells a misplaced write from a faulty read.
      ASSERT_EQ(memory_at(x, y), pattern(x, y)) << x << "," << y;
      ASSERT_EQ(get_pixel(x, y), pattern(x, y)) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(WindowsAndGranularities, BankedModes,
                         ::testing::Combine(::testing::Values(std::pair{4, 4}, std::pair{4, 1}, std::pair{16, 16},
                                                              std::pair{16, 4}, std::pair{64, 64}, std::pair{64, 4},
                                                              std::pair{64, 1}),
                                            ::testing::Values(0x101, 0x103, 0x105, 0x107)));

TEST(BankedAddressing, Row102OfMode101hCrossesIntoTheNextWindow) {
  power_on(adapter(64, 64));
  ASSERT_EQ(detect_vesa(), 1);
  set_video_mode(0x101);
  // 64 KB is 2 to the 16th bytes. Window and granularity are equal here, so bank numbers need no
  // further shift to become positions.
  EXPECT_EQ(video.granularity_shift, 16);
  EXPECT_EQ(video.bank_shift, 0);
  long before = window_positionings(0);
  put_pixel(255, 102, 9);  // linear 65,535: the last byte of window 0
  put_pixel(256, 102, 10); // linear 65,536: the first byte of window 1
  put_pixel(0, 103, 11);   // offset 384 of window 1: no move
  // The first write positions window 0 and the second moves on to window 1. The third stays there:
  // 103 * 640 = 65,920, less 65,536, is 384.
  EXPECT_EQ(window_positionings(0) - before, 2);
  EXPECT_EQ(video_memory()[65535], 9);
  EXPECT_EQ(video_memory()[65536], 10);
  EXPECT_EQ(video_memory()[65536 + 384], 11);
  platform_stop();
}

TEST(BankedAddressing, FourKilobyteGranularityAsksForPosition16) {
  power_on(adapter(64, 4));
  ASSERT_EQ(detect_vesa(), 1);
  // Already known after detection, before any mode is set: a 64 KB window spans 16 steps of 4 KB,
  // and 16 is 1 shifted left by 4.
  EXPECT_EQ(video.bank_shift, 4);
  set_video_mode(0x101);
  put_pixel(0, 103, 77);  // linear 65,920 lies in window 1
  // The bank is counted in whole windows, not in granularity steps; the shift turns 1 into
  // position 16 for the adapter.
  EXPECT_EQ(video.current_bank, 1);
  EXPECT_EQ(video_memory()[65920], 77);
  platform_stop();
}

TEST(BankedAddressing, Mode105hFillNeverWritesPixelByPixel) {
  power_on(adapter(64, 64));
  ASSERT_EQ(detect_vesa(), 1);
  set_video_mode(0x105);
  // Taken after the mode change, so that only the fill's own positionings are counted.
  long before = window_positionings(0);
  fill_screen(3);
  // Once to window 0, then once at each of the 12 window starts (rows 0, 64, ..., 704).
  EXPECT_EQ(window_positionings(0) - before, 13);
  // A fill made of put_pixel() calls would end with bank 11 recorded. The value -1 matches no
  // bank, so the next pixel access positions the window again instead of trusting an old value.
  EXPECT_EQ(video.current_bank, -1);
  platform_stop();
}

TEST(BankedAddressing, ReadsInOneWindowPositionItOnce) {
  power_on(adapter(64, 64));
  ASSERT_EQ(detect_vesa(), 1);
  set_video_mode(0x101);
  // Reading and writing may use separate windows, so both counters are watched. All four pixels
  // lie in the first 64 KB; the furthest, (40, 40), is at 25,640.
  long a = window_positionings(0), b = window_positionings(1);
  get_pixel(10, 10);
  get_pixel(20, 20);
  EXPECT_EQ(window_positionings(0) - a, 1);
  EXPECT_EQ(window_positionings(1) - b, 1);
  put_pixel(30, 30, 1);
  get_pixel(40, 40);
  // A write that follows reads in the same bank, and a read after that write, leave both windows
  // where they are.
  EXPECT_EQ(window_positionings(0) - a, 1);
  EXPECT_EQ(window_positionings(1) - b, 1);
  platform_stop();
}

TEST(BankedAddressing, Mode13hIsLinearAndNeverPositionsAWindow) {
  power_on();
  set_video_mode(0x13);
  long before = window_positionings(0);
  // The last pixel, 199 * 320 + 319 = 63,999, still fits in one 64 KB window. It is written again
  // after the fill, which has overwritten it, so both kinds of write are covered.
  put_pixel(319, 199, 200);
  fill_screen(4);
  put_pixel(319, 199, 200);
  EXPECT_EQ(video_memory()[63999], 200);
  EXPECT_EQ(video_memory()[0], 4);
  EXPECT_EQ(window_positionings(0), before);
  platform_stop();
}

TEST(BankedAddressing, TextModeKeepsTheGraphicsGeometry) {
  power_on(adapter(64, 64));
  ASSERT_EQ(detect_vesa(), 1);
  set_video_mode(0x103);
  // Mode 3 changes the display but not the stored width, height and row table, so code that runs
  // after the switch to text still sees the size of the picture.
  set_video_mode(3);
  EXPECT_EQ(video.width, 800);
  EXPECT_EQ(video.height, 600);
  EXPECT_EQ(video.row_start[599], 599 * 800);
  platform_stop();
}

// However little memory there is, a write through the window stays inside the adapter.
TEST(BankedAddressing, SmallMemoryNeverSpillsOutOfTheAdapter) {
  // The adapter has 256 KB, while mode 107h needs 1280 * 1024 bytes, five times as much, so most
  // of the writes aim past the end of memory.
  power_on(adapter(64, 64, 256));
  ASSERT_EQ(detect_vesa(), 1);
  set_video_mode(0x107);
  fill_screen(8);
  for (int y = 0; y < video.height; y += 7)
    for (int x = 0; x < video.width; ++x) put_pixel(x, y, 9);
  // Either 8 or 9 will do, since the test does not fix which write reaches a given byte last; a
  // zero would mean that neither did.
  for (std::size_t i = 0; i < video_memory_size(); i += 4096) EXPECT_NE(video_memory()[i], 0);
  platform_stop();
}

TEST(VesaDetection, ModeListKeepsOnlyTheRangeAndAtMostEleven) {
  struct Case {
    std::vector<std::uint16_t> listed;
    std::vector<std::int16_t> kept;
  };
  // The listed order is kept. 99h and 10Ah are dropped just outside the accepted numbers, and
  // 8101h is negative once stored in 16 signed bits. The last case lists thirteen modes and keeps
  // the first eleven.
  const Case cases[] = {
      {{0x13, 0x99, 0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x10A, 0x8101, 0x7FFF},
       {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107}},
      {{0x107, 0x9A, 0x109, 0x101}, {0x107, 0x9A, 0x109, 0x101}},
      {{}, {}},
      {{0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108, 0x109, 0x9A, 0x9B, 0x9C},
       {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108, 0x109, 0x9A}},
  };
  for (const Case& c : cases) {
    PlatformConfig config;
    config.vesa_modes = c.listed;
    power_on(config);
    ASSERT_EQ(detect_vesa(), 1);
    std::vector<std::int16_t> kept;
    // The kept list ends with -1. An empty list still counts as detected VESA and holds that end
    // mark alone.
    for (int i = 0; video.vesa_modes[i] != -1; ++i) kept.push_back(video.vesa_modes[i]);
    EXPECT_EQ(kept, c.kept);
    platform_stop();
  }
}

TEST(VesaDetection, WindowDataTheShiftsCannotExpressMeansNoVesa) {
  struct Case {
    bool vesa;
    int window_kb, granularity_kb;
    std::int16_t expected;
  };
  // The first row varies granularity and window size within what is accepted. In the second, VESA
  // is absent once, then granularities of 0 and 24 KB have no shift, and windows of 32 and 48 KB
  // are refused, although 32 is a power of two.
  const Case cases[] = {
      {true, 64, 64, 1}, {true, 64, 1, 1},  {true, 4, 4, 1},   {true, 16, 2, 1},
      {false, 64, 64, 0}, {true, 64, 0, 0}, {true, 32, 32, 0}, {true, 64, 24, 0}, {true, 48, 16, 0},
  };
  for (const Case& c : cases) {
    PlatformConfig config = adapter(c.window_kb, c.granularity_kb, 1024);
    config.vesa = c.vesa;
    power_on(config);
    EXPECT_EQ(detect_vesa(), c.expected) << c.window_kb << " KB window, " << c.granularity_kb << " KB granularity";
    if (c.expected) {
      // Memory is counted in blocks of 64 KB: 1024 / 64 = 16.
      EXPECT_EQ(video.video_memory_blocks, 16);
    } else {
      // Zero, not the -1 that ends a detected list, so a failed detection has not even stored an
      // empty one.
      EXPECT_EQ(video.vesa_modes[0], 0) << "nothing is kept without VESA";
    }
    platform_stop();
  }
}
