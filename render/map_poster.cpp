// A map poster: rows computed by the row pool and written as they are finished, so that its
// memory stays the same at any size.
#include <cstdio>
#include <cstring>
#include <vector>

#include "fractal/map_row.h"
#include "fractal/row_pool.h"
#include "graphics/palette.h"
#include "render/png_file.h"
#include "render/poster.h"
#include "render/progress.h"

namespace {

// Shared by the pool's threads through a const row(), which keeps its working buffers local. rgb
// is used for averaging when samples is above 1; otherwise the palette indices go out as they are.
struct MapPoster {
  MapFrame frame;  // of the samples: the poster's pixels times the supersampling
  int width, samples;
  std::uint8_t rgb[256][3];

  // Output row `row`: indices, or the mean colour of each pixel's samples.
  bool row(int row, std::uint8_t* out, const std::atomic<bool>& stop) const {
    if (samples == 1) return compute_map_row(frame, row, out, stop);
    std::vector<std::uint8_t> sub(frame.width);
    std::vector<std::uint32_t> sum(3 * static_cast<std::size_t>(width), 0);
    for (int j = 0; j < samples; ++j) {
      // False means that the row was given up because of stop; out is then left unwritten.
      if (!compute_map_row(frame, row * samples + j, sub.data(), stop)) return false;
      for (int col = 0; col < frame.width; ++col)
        for (int c = 0; c < 3; ++c) sum[3 * (col / samples) + c] += rgb[sub[col]][c];
    }
    const std::uint32_t n = static_cast<std::uint32_t>(samples * samples);
    // Adding n / 2 rounds to the nearest: with 2 x 2 samples summing to 10, (10 + 2) / 4 gives 3,
    // where plain division gives 2.
    for (std::size_t i = 0; i < sum.size(); ++i) out[i] = static_cast<std::uint8_t>((sum[i] + n / 2) / n);
    return true;
  }
};

// Rows first up to, not including, last. One share's last is the next one's first, from the same
// formula, so the bands meet without gap or overlap: 1000 rows in 3 shares give 0-333, 333-666 and
// 666-1000. The product is taken in 64 bits. Zero shares means the whole poster.
void band(const PosterOptions& o, int& first, int& last) {
  first = 0;
  last = o.height;
  if (!o.shares) return;
  first = static_cast<int>(std::int64_t{o.height} * (o.share - 1) / o.shares);
  last = static_cast<int>(std::int64_t{o.height} * o.share / o.shares);
}

}  // namespace

int draw_map_poster(const PosterOptions& o) {
  const ImageParameters& p = o.picture;
  MapPoster poster{{p.formula, p.c, p.d, p.x0, p.y0, o.width * o.supersample, o.height * o.supersample, o.view_xmin,
                    o.view_xmax, o.view_ymin, o.view_ymax},
                   o.width, o.supersample, {}};
  PngHeader header;
  poster_palette(LyapunovMap, Black, header.palette);
  std::memcpy(poster.rgb, header.palette, sizeof poster.rgb);
  int first = 0, last = 0;
  band(o, first, last);
  header.width = o.width;
  header.height = last - first;
  header.kind = o.supersample == 1 ? PngKind::Indexed8 : PngKind::Rgb8;
  header.parameters = poster_line(o);
  header.dpi = o.dpi;
  // Goes at the very end of the line, where band_share in merge.cpp looks for it and cuts it off
  // again.
  if (o.shares) header.parameters += " --share=" + std::to_string(o.share) + '/' + std::to_string(o.shares);
  std::string error;
  PngFile file;
  const int threads = poster_threads(o);
  if (!file.open(o.output, header, error, threads)) return poster_failure(error, render_output_failed);
  // Must agree with header.kind and with what MapPoster::row writes: one index a pixel, or three
  // colour bytes.
  const int bytes = o.supersample == 1 ? o.width : 3 * o.width;
  progress_start("drawing", "rows", last - first, o.quiet);
  {
    // The pool counts rows from 0 within the band, and the callback adds first to get the poster's
    // row. The block ends the pool's life before the file is committed; poster is captured by
    // reference and outlives it.
    RowPool pool(last - first, bytes, threads,
                 [&poster, first](int row, std::uint8_t* out, const std::atomic<bool>& stop) {
                   return poster.row(first + row, out, stop);
                 });
    for (int row = 0; row < last - first; ++row) {
      if (!file.write_row(pool.row(row), error)) {
        progress_end();
        return poster_failure(error, render_output_failed);
      }
      progress_add(1);
    }
  }
  progress_end();
  if (!file.commit(error)) return poster_failure(error, render_output_failed);
  return 0;
}
