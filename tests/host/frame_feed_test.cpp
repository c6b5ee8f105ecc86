// The window's side of the link: when copies of the screen are asked for, what the window is
// told to redraw, and the end, all at times given by the test.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/frame_feed.h"

namespace {

// A screen of one colour. Palette entry 2 is given full red so that a dot of colour 2 can be told
// from colour 1 once drawn.
ScreenState graphics(int width, int height, std::uint8_t colour) {
  ScreenState state;
  state.mode = 0x13;
  state.graphics = true;
  state.width = width;
  state.height = height;
  state.pixels.assign(static_cast<std::size_t>(width) * height, colour);
  state.dac[2][0] = 63;
  return state;
}

// What the program's thread does when it finds a frame wanted.
void answer(WindowLink& link, const ScreenState& screen) {
  std::lock_guard lock(link.mutex);
  // A failed check leaves only this helper and the calling test goes on. It fails when the feed
  // has not asked yet, so tests must pick times at which a frame is due.
  ASSERT_TRUE(link.frame_wanted);
  link.frame = screen;
  // The request is withdrawn and the copy announced under one lock, so the window's side cannot
  // see one change without the other.
  link.frame_wanted = false;
  link.frame_ready = true;
}

void no_title(const std::string&) {}

// A copy asked for at `asked`, answered, and taken at `taken`.
void deliver(FrameFeed& feed, WindowLink& link, const ScreenState& screen, double asked, double taken) {
  ASSERT_TRUE(feed.exchange(asked, no_title));
  answer(link, screen);
  ASSERT_TRUE(feed.exchange(taken, no_title));
}

}  // namespace

TEST(FrameFeed, AsksForAFrameAtOnceAndWaitsLongerOnceTheProgramIsBusy) {
  WindowLink link;
  FrameFeed feed(link);
  ASSERT_TRUE(feed.exchange(100, no_title));
  EXPECT_TRUE(link.frame_wanted);
  EXPECT_TRUE(link.attention.load());
  // The request went out at 100. For the first 8 ms the feed looks again after 1 ms, since an
  // answer may be near; from 108 on it waits 8 ms between looks.
  EXPECT_EQ(feed.wait_ms(100), 1);
  EXPECT_EQ(feed.wait_ms(107), 1);
  EXPECT_EQ(feed.wait_ms(108), 8);
}

TEST(FrameFeed, TheNextFrameIsDueAnIntervalAfterTheLastWasAskedFor) {
  WindowLink link;
  FrameFeed feed(link);
  deliver(feed, link, graphics(320, 200, 1), 100, 103);
  EXPECT_FALSE(link.frame_wanted);
  // The interval of 16 ms counts from the request at 100, not from the arrival at 103, so the next
  // is due at 116: 11 ms from now, not yet at 115.
  EXPECT_EQ(feed.wait_ms(105), 11);
  ASSERT_TRUE(feed.exchange(115, no_title));
  EXPECT_FALSE(link.frame_wanted);
  ASSERT_TRUE(feed.exchange(116, no_title));
  EXPECT_TRUE(link.frame_wanted);
}

TEST(FrameFeed, AStillScreenIsAskedForLessOftenUntilInputComes) {
  WindowLink link;
  FrameFeed feed(link);
  double now = 0;
  for (int frame = 0; frame <= 30; ++frame) {  // the first changes the screen, 30 do not
    // Steps of 100 ms are longer than the slowest interval reached here, so a request is due in
    // each round.
    deliver(feed, link, graphics(320, 200, 1), now, now);
    feed.take_frame();
    feed.shown_all();
    now += 100;
  }
  ASSERT_TRUE(feed.exchange(now, no_title));
  EXPECT_EQ(feed.wait_ms(now + 8), 8);
  answer(link, graphics(320, 200, 1));
  ASSERT_TRUE(feed.exchange(now, no_title));
  EXPECT_EQ(feed.wait_ms(now), 20);  // due in 48, but the end is looked at sooner
  // The interval has grown from 16 to 48 ms after the request, which leaves 48 - 40 = 8.
  EXPECT_EQ(feed.wait_ms(now + 40), 8);
  feed.input_came();
  // Input makes a frame due at once, without even the ordinary 16 ms after the last request.
  EXPECT_EQ(feed.wait_ms(now), 0);
}

TEST(FrameFeed, AChangedScreenIsDamageAndANewSizeIsFittedOnce) {
  WindowLink link;
  FrameFeed feed(link);
  deliver(feed, link, graphics(320, 200, 1), 0, 1);
  std::optional<Size> display = feed.take_frame();
  ASSERT_TRUE(display);
  // The window is fitted to the size shown at four to three, 320 by 240 here, while the damage
  // stays in the frame's own pixels.
  EXPECT_EQ(*display, display_size({320, 200}));
  EXPECT_EQ(feed.damage(), (std::vector<ScreenRect>{{0, 0, 320, 200}}));
  // The answer depends on the size passed in: 0 by 0 calls for a whole redraw, the frame's own
  // size does not, although the damage still covers all of it.
  EXPECT_TRUE(feed.whole_needed({0, 0}));
  EXPECT_FALSE(feed.whole_needed({320, 200}));
  feed.shown_all();
  EXPECT_TRUE(feed.damage().empty());
  EXPECT_FALSE(feed.take_frame());  // nothing new arrived

  ScreenState dot = graphics(320, 200, 1);
  dot.pixels[5] = 2;
  deliver(feed, link, dot, 20, 21);
  EXPECT_FALSE(feed.take_frame());  // the same size
  EXPECT_EQ(feed.damage(), (std::vector<ScreenRect>{{0, 0, 16, 8}}));
  // Drawn pixels have their top byte set, even black ones, so a 0 left in the buffer shows that
  // the pixel was not touched. Pixel 16 is the first to the right of the 16 by 8 damage.
  std::vector<std::uint32_t> pixels(320 * 200, 0);
  feed.draw_parts({}, pixels.data(), 320);
  EXPECT_NE(pixels[5], pixels[4]);
  EXPECT_EQ(pixels[16], 0u);  // outside the damage
}

TEST(FrameFeed, AScreenSaversWindowIsNeverFittedAndHasNoTitle) {
  WindowLink link;
  link.hack = true;
  FrameFeed feed(link);
  {
    // The inner block gives the mutex back before the exchange runs on this same thread, leaving
    // the exchange free to take it.
    std::lock_guard lock(link.mutex);
    link.title = "pace";
    link.title_changed = true;
  }
  int titles = 0;
  ASSERT_TRUE(feed.exchange(0, [&](const std::string&) { ++titles; }));
  EXPECT_EQ(titles, 0);
  // The title is used up although nobody was told of it, so it does not stay pending.
  EXPECT_FALSE(link.title_changed);
  answer(link, graphics(320, 200, 1));
  ASSERT_TRUE(feed.exchange(1, no_title));
  // No size to fit is returned even for the first frame; the damage below shows that the frame did
  // arrive.
  EXPECT_FALSE(feed.take_frame());
  EXPECT_FALSE(feed.damage().empty());
}

TEST(FrameFeed, ANewTitleIsShownOnce) {
  WindowLink link;
  FrameFeed feed(link);
  {
    std::lock_guard lock(link.mutex);
    link.title = "pace 40";
    link.title_changed = true;
  }
  std::vector<std::string> titles;
  auto show = [&](const std::string& title) { titles.push_back(title); };
  ASSERT_TRUE(feed.exchange(0, show));
  ASSERT_TRUE(feed.exchange(1, show));
  EXPECT_EQ(titles, std::vector<std::string>{"pace 40"});
}

TEST(FrameFeed, ClosingTellsTheProgramAndStoppingEndsTheExchange) {
  WindowLink link;
  FrameFeed feed(link);
  EXPECT_FALSE(feed.ended());
  feed.close_requested();
  EXPECT_TRUE(feed.ended());
  EXPECT_TRUE(link.closed);
  EXPECT_TRUE(link.attention.load());
  // A close request alone does not end the exchange, though the feed already counts as ended. It
  // goes on until the link's stop flag is set.
  ASSERT_TRUE(feed.exchange(0, no_title));
  link.stop = true;
  EXPECT_FALSE(feed.exchange(1, no_title));
}
