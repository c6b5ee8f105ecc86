// Renders the exit picture: a Lyapunov exponent map of the Standard formula used as a height
// field, seen in perspective by a small voxel renderer, in a shuffled palette of reds, oranges,
// yellows and greens. Writes it as a C++ table (or, with --ppm, as a picture to look at).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/dac_widening.h"

namespace {

constexpr int width = 320;
constexpr int height = 128;
constexpr int map_size = 256;
constexpr int hues = 16;
constexpr int shades = 15;

// The seven light colours the drifting points use, at their own indices.
struct Fixed {
  int index, red, green, blue;
};
constexpr Fixed drift[] = {{7, 61, 61, 49},   {242, 61, 61, 0}, {203, 55, 55, 0}, {196, 61, 57, 0},
                           {227, 61, 55, 0}, {232, 61, 53, 0}, {235, 61, 51, 0}};

// Columns where the sky must reach below row 16: gaps between the hills.
struct Gap {
  int first, last;
};
constexpr Gap gaps[] = {{148, 170}, {301, 319}};

// A small generator of its own, so the picture is the same wherever it is built.
struct Lcg {
  std::uint32_t state;
  std::uint32_t next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
};

// The exponent of the Standard map at (a, b), from the growth of a tangent vector.
double exponent(double a, double b) {
  const double c = 0.872053, d = 0.592981;
  double x = 0.1, y = 0.1, vx = 1.0, vy = 0.0, sum = 0.0;
  const int settle = 40, count = 160;
  for (int i = 0; i < settle + count; ++i) {
    double nx = std::sin(y * b) + c * std::sin(x * b);
    double ny = std::sin(x * a) + d * std::sin(y * a);
    double wx = c * b * std::cos(x * b) * vx + b * std::cos(y * b) * vy;
    double wy = a * std::cos(x * a) * vx + d * a * std::cos(y * a) * vy;
    double length = std::sqrt(wx * wx + wy * wy);
    if (length < 1e-300) return -2.0;
    if (i >= settle) sum += std::log(length);
    vx = wx / length;
    vy = wy / length;
    x = nx;
    y = ny;
  }
  return sum / count;
}

struct Field {
  std::vector<double> lyapunov;  // clamped exponent, for the colour
  std::vector<double> level;     // smoothed height, 0 to 1
  double at(const std::vector<double>& v, double i, double j) const {
    i = std::clamp(i, 0.0, map_size - 1.001);
    j = std::clamp(j, 0.0, map_size - 1.001);
    int i0 = static_cast<int>(i), j0 = static_cast<int>(j);
    double fi = i - i0, fj = j - j0;
    auto cell = [&](int p, int q) { return v[static_cast<std::size_t>(q) * map_size + p]; };
    return (cell(i0, j0) * (1 - fi) + cell(i0 + 1, j0) * fi) * (1 - fj) +
           (cell(i0, j0 + 1) * (1 - fi) + cell(i0 + 1, j0 + 1) * fi) * fj;
  }
};

Field make_field() {
  Field field;
  field.lyapunov.resize(map_size * map_size);
  for (int j = 0; j < map_size; ++j)
    for (int i = 0; i < map_size; ++i) {
      double a = -4.0 + 8.0 * i / map_size, b = -4.0 + 8.0 * j / map_size;
      field.lyapunov[static_cast<std::size_t>(j) * map_size + i] = std::clamp(exponent(a, b), -1.2, 0.6);
    }
  // Heights: stable ground high, chaos low, smoothed by a 5 x 5 box so the chaotic parts are hills, not noise.
  std::vector<double> h(field.lyapunov), t(h.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (int j = 0; j < map_size; ++j)
      for (int i = 0; i < map_size; ++i) {
        double sum = 0;
        int n = 0;
        for (int q = std::max(0, j - 2); q <= std::min(map_size - 1, j + 2); ++q)
          for (int p = std::max(0, i - 2); p <= std::min(map_size - 1, i + 2); ++p, ++n)
            sum += h[static_cast<std::size_t>(q) * map_size + p];
        t[static_cast<std::size_t>(j) * map_size + i] = sum / n;
      }
    h.swap(t);
  }
  for (double& v : h) v = (0.6 - v) / 1.8;
  field.level = h;
  return field;
}

struct Picture {
  std::uint8_t palette[256][3] = {};
  std::uint8_t pixels[height][width] = {};
};

// Hue 0 is red, through orange and yellow to green at the last; shade 0 is the darkest.
void colour_of(int hue, int shade, int rgb[3]) {
  double t = double(hue) / (hues - 1), bright = 0.3 + 0.7 * shade / (shades - 1);
  double red = t < 0.6 ? 1.0 : 1.0 - 0.8 * (t - 0.6) / 0.4;
  double green = t < 0.6 ? 0.15 + 0.85 * t / 0.6 : 1.0 - 0.25 * (t - 0.6) / 0.4;
  rgb[0] = static_cast<int>(std::lround(63 * red * bright));
  rgb[1] = static_cast<int>(std::lround(63 * green * bright));
  rgb[2] = 0;
}

// Index of every (hue, shade): the free entries in a shuffled order, so no ramps.
std::vector<int> make_palette(Picture& picture) {
  std::vector<int> free_entries;
  for (int i = 1; i < 256; ++i)
    if (std::none_of(std::begin(drift), std::end(drift), [i](const Fixed& f) { return f.index == i; }))
      free_entries.push_back(i);
  Lcg lcg{19941218u};
  for (std::size_t i = free_entries.size() - 1; i > 0; --i) std::swap(free_entries[i], free_entries[lcg.next() % (i + 1)]);
  std::vector<int> index(hues * shades);
  for (int k = 0; k < hues * shades; ++k) {
    index[k] = free_entries[k];
    int rgb[3];
    colour_of(k / shades, k % shades, rgb);
    for (int c = 0; c < 3; ++c) picture.palette[index[k]][c] = static_cast<std::uint8_t>(rgb[c]);
  }
  // The few entries left over: pale highlights, the only ones with a touch of blue.
  for (std::size_t k = hues * shades; k < free_entries.size(); ++k) {
    int n = static_cast<int>(k - hues * shades);
    std::uint8_t* p = picture.palette[free_entries[k]];
    p[0] = static_cast<std::uint8_t>(63 - n);
    p[1] = static_cast<std::uint8_t>(58 - 2 * n);
    p[2] = static_cast<std::uint8_t>(6 + 2 * n);
  }
  for (const Fixed& f : drift) {
    picture.palette[f.index][0] = static_cast<std::uint8_t>(f.red);
    picture.palette[f.index][1] = static_cast<std::uint8_t>(f.green);
    picture.palette[f.index][2] = static_cast<std::uint8_t>(f.blue);
  }
  return index;
}

// The highest picture row the land may reach in a column: below row 16 in the gaps.
int land_limit(int x) {
  for (const Gap& gap : gaps) {
    double centre = (gap.first + gap.last) / 2.0, half = (gap.last - gap.first) / 2.0 + 3;
    double off = std::fabs(x - centre);
    if (off <= half) return 17 + static_cast<int>(5 * std::cos(1.5707963 * off / half));
  }
  return 0;
}

// As on the program's own maps: red where the exponent is negative, yellow at 0, green above.
double hue_of(double lyapunov) {
  return lyapunov < 0 ? 0.6 * (lyapunov + 1.2) / 1.2 : std::min(1.0, 0.6 + 0.4 * lyapunov / 0.25);
}

// One frame from a camera behind the near edge of the field; returns how many pixels stay sky.
long render(const Field& field, const std::vector<int>& index, double horizon, Picture& picture) {
  std::memset(picture.pixels, 0, sizeof picture.pixels);
  const double camera_i = map_size / 2.0, camera_j = -45.0, camera_height = 95.0, relief = 50.0, spread = 0.75;
  const double focal = (width / 2) / spread;
  long sky = 0;
  for (int x = 0; x < width; ++x) {
    double across = (x - width / 2 + 0.5) / (width / 2) * spread;
    int lowest_free = height;  // rows above this are still sky
    int limit = land_limit(x);
    for (double z = 1.0; z < map_size * 1.5 && lowest_free > limit; z += 0.25 + z / 400) {
      double i = camera_i + across * z, j = camera_j + z;
      if (j < 0) continue;
      if (i < 0 || i > map_size - 1 || j > map_size - 1) break;
      double level = field.at(field.level, i, j);
      int top = static_cast<int>(horizon - (level * relief - camera_height) * focal / z);
      top = std::max(top, limit);
      if (top >= lowest_free) continue;
      // Light from the left and from behind; far land fades.
      double slope = field.at(field.level, i + 1, j) - field.at(field.level, i - 1, j) +
                     0.5 * (field.at(field.level, i, j - 1) - field.at(field.level, i, j + 1));
      double light = std::clamp(0.6 - 12.0 * slope, 0.0, 1.0) * (1.0 - 0.4 * z / map_size);
      double lyapunov = field.at(field.lyapunov, i, j);
      int hue = std::clamp(static_cast<int>(hue_of(lyapunov) * hues), 0, hues - 1);
      int shade = std::clamp(static_cast<int>(light * shades), 0, shades - 1);
      std::uint8_t colour = static_cast<std::uint8_t>(index[hue * shades + shade]);
      for (int y = std::max(top, 0); y < lowest_free; ++y) picture.pixels[y][x] = colour;
      lowest_free = std::max(top, 0);
    }
    sky += lowest_free;
  }
  return sky;
}

bool write_table(const char* path, const Picture& picture) {
  FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  std::fprintf(out, "// Generated at build time by tools/exit_picture.cpp.\n#include \"shell/exit_picture.h\"\n\n");
  std::fprintf(out, "extern const std::uint8_t exit_picture[exit_picture_size] = {\n");
  const std::uint8_t* bytes = &picture.palette[0][0];
  std::vector<std::uint8_t> all(bytes, bytes + sizeof picture.palette);
  all.insert(all.end(), &picture.pixels[0][0], &picture.pixels[0][0] + sizeof picture.pixels);
  for (std::size_t i = 0; i < all.size(); ++i)
    std::fprintf(out, "%s%u,", i % 24 == 0 ? (i ? "\n " : " ") : "", all[i]);
  std::fprintf(out, "\n};\n");
  return std::fclose(out) == 0;
}

bool write_ppm(const char* path, const Picture& picture) {
  FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  std::fprintf(out, "P6\n%d %d\n255\n", width, height);
  for (const auto& row : picture.pixels)
    for (std::uint8_t p : row)
      for (int c = 0; c < 3; ++c) std::fputc(widened_component(picture.palette[p][c]), out);
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool ppm = argc == 3 && std::strcmp(argv[1], "--ppm") == 0;
  if (argc != 2 && !ppm) {
    std::fprintf(stderr, "usage: exit_picture OUT.cpp | exit_picture --ppm OUT.ppm\n");
    return 2;
  }
  Field field = make_field();
  static Picture picture;
  std::vector<int> index = make_palette(picture);
  // The horizon that leaves about one pixel in twelve to the sky; the sky only grows as it sinks.
  double low = -100, high = 200;
  while (high - low > 0.25) {
    double middle = (low + high) / 2;
    (render(field, index, middle, picture) < width * height / 12 ? low : high) = middle;
  }
  double best = high;
  render(field, index, best, picture);
  const char* path = argv[argc - 1];
  if (!(ppm ? write_ppm(path, picture) : write_table(path, picture))) {
    std::fprintf(stderr, "exit_picture: cannot write %s\n", path);
    return 1;
  }
  return 0;
}
