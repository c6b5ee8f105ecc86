// Our GIF encoder against giflib's, on a 1280 x 1024 attractor screen and a random one.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fractal/image_parameters.h"
#include "gif/lzw.h"

namespace {

// Encodes one screen with both encoders and reports speed, file size and the ratios between them.
// The benchmark argument picks the screen, and screen() builds both pictures once, so no encode
// time includes drawing. The benchmark named ours times giflib itself before its own loop, so its
// speed ratio needs no other benchmark to have run. Our encoder works through global state and
// hands its bytes to a global vector, so encodes must run one at a time.
constexpr int width = 1280;
constexpr int height = 1024;
// Adds up to 794 bytes; 768 is 256 colours of three bytes each. Without it our size would count
// image data alone, while giflib's counts a whole file.
constexpr std::size_t gif_bytes_around_data = 13 + 768 + 11 + 2;  // header, colours, descriptor, end

// An attractor as the renderer draws it: visited pixels step along the blue ramp, 5 to 75.
std::vector<std::uint8_t> attractor_screen() {
  std::vector<std::uint8_t> pixels(std::size_t{width} * height, 0);
  const double a = -0.966918, b = 2.879879, c = 0.765145, d = 0.744728;
  // By the formula in plain_step, |x| stays within 1 + c = 1.765 and |y| within 1 + d = 1.745, so
  // this window holds the whole orbit.
  const double xmin = -1.9, xmax = 1.9, ymin = -1.9, ymax = 1.9;
  const double sx = width / (xmax - xmin), sy = height / (ymax - ymin);
  double x = 0.1, y = 0.1;
  for (long step = 0; step < 3000000; ++step) {
    Point next = formula_step(Standard, a, b, c, d, x, y);
    // The pixel belongs to the current point, not to next. The start (0.1, 0.1) gives 2.0 * 1280 /
    // 3.8 = 673.7, column 673, and 2.0 * 1024 / 3.8 = 538.9, row 538.
    int col = static_cast<int>((x - xmin) * sx), row = static_cast<int>((y - ymin) * sy);
    x = next.x;
    y = next.y;
    // The first 200 points are left out while the orbit settles. x and y must move on before this
    // continue, or the orbit would stay at its start.
    if (step < 200 || col < 0 || col >= width || row < 0 || row >= height) continue;
    std::uint8_t& v = pixels[std::size_t(row) * width + col];
    // The first visit sets 5, the 71st reaches 75, and later visits leave it there.
    v = v < 5 ? 5 : v < 75 ? v + 1 : v;
  }
  return pixels;
}

// Noise gives LZW few repeated strings to find, the opposite of the attractor's large even areas.
// The fixed seed makes the same screen in every run, so sizes can be compared between runs.
std::vector<std::uint8_t> random_screen() {
  std::vector<std::uint8_t> pixels(std::size_t{width} * height);
  std::uint32_t state = 12345;
  for (std::uint8_t& p : pixels) {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The byte comes from
    // bits 16 to 23, since the lowest bits of such a generator repeat after very few steps.
    state = state * 1103515245u + 12345u;
    p = static_cast<std::uint8_t>(state >> 16);
  }
  return pixels;
}

// The first call builds both screens, whichever is asked for, so call it before any timing starts.
// kind must be 0 or 1 and is not checked.
const std::vector<std::uint8_t>& screen(int kind) {
  static const std::vector<std::uint8_t> screens[] = {attractor_screen(), random_screen()};
  return screens[kind];
}
// In the order of the array in screen(), as one index serves both.
const char* const screen_names[] = {"attractor", "random"};

// Global because the sub-block callback has no parameter for a destination. Clearing it keeps its
// capacity, so later encodes seldom pay for growth.
std::vector<std::uint8_t> our_output;
void collect_sub_block(const std::uint8_t* bytes, std::size_t count) {
  our_output.insert(our_output.end(), bytes, bytes + count);
}

// The whole file's size, as the save writes it around the image data.
std::size_t encode_ours(const std::vector<std::uint8_t>& pixels) {
  our_output.clear();
  // The buffers are obtained and released within each encode, so their cost is part of our time,
  // as opening and closing are part of giflib's.
  if (!obtain_encoder_buffers()) std::abort();
  // 256 pixel values plus the clear and end codes make 258 codes, too many for 8 bits.
  code_width = 9;
  sub_block_writer = collect_sub_block;
  init_code_packer();
  reset_string_table();
  // row is an offset in pixels, not a row number: 0, 1280, 2560 and so on. The rows run on as one
  // stream.
  for (std::size_t row = 0; row < pixels.size(); row += width) encode_pixels(pixels.data() + row, width);
  finish_encoding();
  release_encoder_buffers();
  return our_output.size() + gif_bytes_around_data;
}

// UserData is the pointer given to EGifOpen. Returning the full count tells giflib that the write
// succeeded.
int collect_giflib(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

std::size_t encode_giflib(const std::vector<std::uint8_t>& pixels) {
  static std::vector<std::uint8_t> out;
  out.clear();
  // A grey ramp serves, since the colour table is stored uncompressed and its values do not change
  // the size.
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(i), static_cast<GifByteType>(i)};
  int error = 0;
  GifFileType* gif = EGifOpen(&out, collect_giflib, &error);
  ColorMapObject* map = GifMakeMapObject(256, colours);
  EGifSetGifVersion(gif, false);
  if (!gif || !map || EGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_OK ||
      EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_OK)
    std::abort();
  for (int y = 0; y < height; ++y)
    if (EGifPutLine(gif, const_cast<GifPixelType*>(pixels.data() + std::size_t(y) * width), width) != GIF_OK)
      std::abort();
  // Closing writes the end of the file, so the size is read only afterwards.
  if (EGifCloseFile(gif, &error) != GIF_OK) std::abort();
  GifFreeMapObject(map);
  return out.size();
}

// Bytes processed are input pixels, 1310720 an iteration. The size ratio costs one more giflib
// encode, after the timed loop; below 1 means a smaller file than giflib's.
void report(benchmark::State& state, const std::vector<std::uint8_t>& pixels, std::size_t size) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pixels.size()));
  state.counters["file_bytes"] = static_cast<double>(size);
  state.counters["size_vs_giflib"] = static_cast<double>(size) / static_cast<double>(encode_giflib(pixels));
}

using Clock = std::chrono::steady_clock;

// Best of a few giflib encodes of the screen, in seconds, as the yardstick for ours in this run.
double best_giflib_seconds(const std::vector<std::uint8_t>& pixels) {
  double best = 1e9;
  // The minimum drops runs disturbed by other work, and also the first one, which may have to grow
  // the static output vector.
  for (int i = 0; i < 7; ++i) {
    const auto start = Clock::now();
    encode_giflib(pixels);
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

void ours(benchmark::State& state) {
  const auto& pixels = screen(static_cast<int>(state.range(0)));
  const double giflib_seconds = best_giflib_seconds(pixels);
  double best = 1e9;
  std::size_t size = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    size = encode_ours(pixels);
    benchmark::DoNotOptimize(our_output.data());
    // Timed by hand because the ratio compares best with best, while the library reports an
    // average.
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.SetLabel(screen_names[state.range(0)]);
  report(state, pixels, size);
  state.counters["speed_vs_giflib"] = giflib_seconds / best;  // above 1: ours is faster
}

void giflib(benchmark::State& state) {
  const auto& pixels = screen(static_cast<int>(state.range(0)));
  std::size_t size = 0;
  for (auto _ : state) size = encode_giflib(pixels);
  state.SetLabel(screen_names[state.range(0)]);
  report(state, pixels, size);
}

}  // namespace

BENCHMARK(ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(giflib)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
