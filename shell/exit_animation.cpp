// Points of light drifting to the right over the exit picture's sky, until a key.
#include "graphics/video_state.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "shell/exit_picture.h"

// Only the positions are set here; colour and last drawn position are filled in on the working
// copy. The last two entries, at y = 88, have to stay last because step tells the groups apart by
// index.
extern const DriftPoint drift_starts[drift_point_count] = {
    {20, 23, 0, 0, 0},   {22, 63, 0, 0, 0},  {41, 28, 0, 0, 0},  {55, 38, 0, 0, 0},  {64, 51, 0, 0, 0},
    {70, 68, 0, 0, 0},   {91, 6, 0, 0, 0},   {96, 43, 0, 0, 0},  {99, 63, 0, 0, 0},  {133, 20, 0, 0, 0},
    {159, 49, 0, 0, 0},  {163, 46, 0, 0, 0}, {167, 42, 0, 0, 0}, {172, 7, 0, 0, 0},  {192, 70, 0, 0, 0},
    {199, 21, 0, 0, 0},  {209, 53, 0, 0, 0}, {219, 59, 0, 0, 0}, {220, 47, 0, 0, 0}, {220, 52, 0, 0, 0},
    {227, 7, 0, 0, 0},   {227, 68, 0, 0, 0}, {238, 66, 0, 0, 0}, {242, 44, 0, 0, 0}, {246, 28, 0, 0, 0},
    {247, 61, 0, 0, 0},  {262, 19, 0, 0, 0}, {270, 16, 0, 0, 0}, {280, 14, 0, 0, 0}, {290, 53, 0, 0, 0},
    {291, 5, 0, 0, 0},   {293, 19, 0, 0, 0}, {296, 11, 0, 0, 0}, {156, 88, 0, 0, 0}, {312, 88, 0, 0, 0},
};

namespace {

constexpr int band_points = 33;  // 0 to 32 move in the black band; 33 and 34 behind the land
constexpr unsigned frame_ms = 50;

// Records where the pixel went, so that erase still finds it after step has changed x.
void draw(DriftPoint& point) {
  put_pixel(point.x, point.y, point.colour);
  point.drawn_x = point.x;
  point.drawn_y = point.y;
}

void erase(const DriftPoint& point) { put_pixel(point.drawn_x, point.drawn_y, 0); }

// The first gap test uses x before the move and the second x after it, so a point behind the land
// is erased only where it could be seen and the land is never painted over.
void step(DriftPoint (&points)[drift_point_count]) {
  for (int i = 0; i < band_points; ++i) erase(points[i]);
  for (int i = band_points; i < drift_point_count; ++i)
    if (in_sky_gap(points[i].x)) erase(points[i]);
  // Column 319 wraps to 0. At 50 ms a frame, a full crossing takes at least 16 seconds.
  for (DriftPoint& point : points) point.x = static_cast<std::int16_t>((point.x + 1) % 320);
  for (int i = 0; i < band_points; ++i) draw(points[i]);
  for (int i = band_points; i < drift_point_count; ++i)
    if (in_sky_gap(points[i].x)) draw(points[i]);
}

}  // namespace

int exit_animation() {
  rand_seed(static_cast<std::uint16_t>(clock_seconds()));
  DriftPoint points[drift_point_count];
  for (int i = 0; i < drift_point_count; ++i) {
    points[i] = drift_starts[i];
    // Scales a random value of 0 to 32767 to an index of 0 to 6: 20000 gives 140000 / 32768, so 4.
    std::int32_t entry = (std::int32_t{7} * rand_next()) / 32768;
    points[i].colour = drift_colours[entry];
  }
  // Gives each point a drawn position before the first step erases it.
  for (DriftPoint& point : points) draw(point);
  for (;;) {
    step(points);
    delay_ms(frame_ms);
    if (kb_hit()) return kb_read();
  }
}
