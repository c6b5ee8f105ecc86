#include "fractal/lyapunov_map.h"

#include <string>

#include "fractal/image_parameters.h"
#include "fractal/map_row.h"
#include "fractal/row_pool.h"
#include "gif/save.h"
#include "graphics/text.h"
#include "graphics/video_state.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/speed.h"
#include "platform/timer.h"

int map_threads = 0;

namespace {

constexpr std::uint8_t label_foreground = 128;
constexpr std::uint8_t label_background = 0;
constexpr int bar_columns = 256;

void label(const char* text, int x, int y) {
  draw_text(text, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), label_foreground, label_background);
}

int prompt_x(const ScaleBar& bar) { return bar.left + 80; }
int prompt_y(const ScaleBar& bar) { return bar.top + bar.height + 72; }

// Shows the rows in order as the workers finish them, testing the keyboard after each.
// Returns whether a key stopped it; the workers are joined before it returns.
bool draw_rows() {
  const MapFrame frame = current_map_frame();
  const int threads = map_thread_count();
  const double started = host_seconds();
  std::int64_t pixels = 0;
  bool key_stopped = false;
  {
    RowPool pool(frame.height, frame.width, threads,
                 [&frame](int row, std::uint8_t* out, const std::atomic<bool>& stop) {
                   return compute_map_row(frame, row, out, stop);
                 });
    for (int row = 0; row < frame.height && !key_stopped; ++row) {
      const std::uint8_t* colours = pool.row(row);
      for (int col = 0; col < frame.width; ++col)
        put_pixel(static_cast<std::int16_t>(col), static_cast<std::int16_t>(row), colours[col]);
      image.b = map_b(frame, row);
      image.a = map_a(frame, frame.width - 1);
      pixels += frame.width;
      key_stopped = kb_hit();
    }
  }
  if (stats_wanted()) {
    std::string extra = "threads=" + std::to_string(threads);
    stats_report("map", video.mode, pixels, host_seconds() - started, extra.c_str());
  }
  return key_stopped;
}

// The prompts after the map: save (when a name is free), then the grid; the result at the end.
void close_map() {
  find_free_name();
  if (save_status == Saved) {
    save_status = NoSave;
    corner_label(1);
    corner_saved = 1;
    if (kb_read() == key_tab) {
      corner_label(3);  // so that the file holds no label
      save_image();
    }
  }
  corner_label(2);
  corner_saved = 0;
  if (kb_read() == key_tab) {
    corner_label(3);
    draw_grid();
    kb_read();
  }
  if (save_status != NoSave) show_save_result();
}

}  // namespace

int map_thread_count() { return map_threads > 0 ? map_threads : hardware_threads(); }

ScaleBar scale_bar() {
  return {video.width / 2 - bar_columns / 2, video.height / 2 - video.height / 16, video.height / 8};
}

void draw_scale_bar() {
  const ScaleBar bar = scale_bar();
  for (int i = 0; i < bar_columns; ++i)
    for (int j = 0; j < bar.height; ++j)
      put_pixel(static_cast<std::int16_t>(bar.left + i), static_cast<std::int16_t>(bar.top + j),
                static_cast<std::uint8_t>(i));
  const int below = bar.top + bar.height + 8;
  label("Lyapunov exponent scale", bar.left + 40, bar.top - 20);
  label("-2", bar.left + 16, below);
  label("0", bar.left + 124, below);
  label("2", bar.left + 232, below);
  label("Press a key:", prompt_x(bar), prompt_y(bar));
}

void render_lyapunov_map() {
  FlatOutMap flat_out;  // its rows come as fast as the pool makes them
  draw_scale_bar();
  kb_read();
  const ScaleBar bar = scale_bar();
  label("            ", prompt_x(bar), prompt_y(bar));
  if (draw_rows()) kb_read();
  while (kb_hit()) kb_read();
  close_map();
}
