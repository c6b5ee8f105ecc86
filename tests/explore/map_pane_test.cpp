// The map pane in the process: on any number of threads the same pixels frame by frame, and at
// rest the rows that render's map computes.
#include "explore/map_pane.h"

#include <gtest/gtest.h>

#include <atomic>

#include "explore/workers.h"

namespace {

// The pane's pictures after each of a few zoom and pan steps, `budget` pixels a frame.
std::vector<std::vector<std::uint8_t>> frames_of(int threads, std::int64_t budget) {
  Workers workers(threads);
  MapPane pane;
  View view;
  view.formula = 2, view.c = 0.957945;
  std::vector<std::vector<std::uint8_t>> frames;
  std::string why;
  for (int step = 0; step < 12; ++step) {
    if (step % 3 == 1) zoom_view(view, 120, 90, 70.5, 30.5, 1.4, why);
    if (step % 3 == 2) pan_view(view, 120, 90, 7, -5, why);
    pane.show(view, 120, 90);
    pane.work(budget, 70, 30, workers);
    frames.emplace_back();
    pane.paint(frames.back());
  }
  while (!pane.exact()) pane.work(budget, 70, 30, workers);
  frames.emplace_back();
  pane.paint(frames.back());
  return frames;
}

}  // namespace

TEST(MapPane, TheSameFramesOnOneThreadAndOnFourAndRendersRowsAtRest) {
  const auto one = frames_of(1, 2000), four = frames_of(4, 2000);
  EXPECT_EQ(one, four);
  // The last view, computed as render computes its rows.
  View view;
  view.formula = 2, view.c = 0.957945;
  std::string why;
  for (int step = 0; step < 12; ++step) {
    if (step % 3 == 1) zoom_view(view, 120, 90, 70.5, 30.5, 1.4, why);
    if (step % 3 == 2) pan_view(view, 120, 90, 7, -5, why);
  }
  const Region r = shown_region(view, 120, 90);
  const MapFrame frame{view.formula, view.c, view.d, view.x0, view.y0, 120, 90, r.amin, r.amax, r.bmin, r.bmax};
  std::vector<std::uint8_t> rows(120 * 90);
  const std::atomic<bool> go{false};
  for (int y = 0; y < 90; ++y) ASSERT_TRUE(compute_map_row(frame, y, rows.data() + y * 120, go));
  EXPECT_EQ(one.back(), rows);
}
