// The defaults that depend on the poster, the widening to its aspect, its memory and its palette.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

#include "fractal/attractor.h"
#include "fractal/row_pool.h"
#include "graphics/palette.h"
#include "png/png_writer.h"
#include "render/orbit_counts.h"
#include "render/poster.h"

namespace {

constexpr double screen_aspect = 4.0 / 3.0;
constexpr double automatic_points = 250000;       // one automatic picture in 101h
constexpr double automatic_pixels = 640.0 * 480;  // and its pixels
constexpr int smooth_points_per_sample = 16;
constexpr std::int64_t points_per_orbit = 65536;
constexpr int most_orbits = 4096;

// The window as a 4:3 screen shows it, widened about its centre to `aspect`: never stretched.
void widen(double aspect, double& xmin, double& xmax, double& ymin, double& ymax) {
  // Equality is exact enough here: 640/480 and 4.0/3.0 round to the same double, so 4:3 posters
  // keep their window to the last bit.
  if (aspect == screen_aspect) return;
  double& lo = aspect > screen_aspect ? xmin : ymin;
  double& hi = aspect > screen_aspect ? xmax : ymax;
  // Above 1 on either branch, so one axis grows and the other stays, and nothing asked for is cut
  // off. For 16:9 it is 4/3, which turns x from -3..3 into -4..4.
  const double factor = aspect > screen_aspect ? aspect / screen_aspect : screen_aspect / aspect;
  const double centre = (lo + hi) / 2, half = (hi - lo) / 2 * factor;
  lo = centre - half;
  hi = centre + half;
}

std::int64_t available_memory() {
#ifdef _WIN32
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  return GlobalMemoryStatusEx(&status) ? static_cast<std::int64_t>(status.ullAvailPhys) : -1;
#endif
  std::ifstream info("/proc/meminfo", std::ios::binary);
  std::string name;
  std::int64_t kb = 0;
  std::string unit;
  // Reads name, number and unit in turn. The HugePages counts have no unit and would upset this,
  // but MemAvailable stands well ahead of them.
  while (info >> name >> kb >> unit)
    if (name == "MemAvailable:") return kb * 1024;
  return -1;
}

std::int64_t number_in(const std::string& path) {
  std::ifstream in(path);
  std::int64_t value = -1;
  return in >> value ? value : -1;  // "max" and a missing file alike: none
}

// What this process's memory cgroup (a Slurm job's, a container's) still allows: its limit
// less what it uses; -1 when it sets none.
std::int64_t cgroup_allowance() {
  std::ifstream groups("/proc/self/cgroup");
  for (std::string line; std::getline(groups, line);) {
    // Each line is hierarchy:controllers:path. Without a colon, npos + 1 wraps to 0 and the second
    // search finds nothing either, so the line is dropped before any substr.
    const auto colon = line.find(':'), second = line.find(':', colon + 1);
    if (colon == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(colon + 1, second - colon - 1), path = line.substr(second + 1);
    // Version 2 leaves the controllers empty, as in "0::/user.slice"; version 1 names them, and
    // only the memory hierarchy is of use.
    const bool unified = controllers.empty();
    if (!unified && controllers != "memory") continue;
    const std::string root = unified ? "/sys/fs/cgroup" : "/sys/fs/cgroup/memory";
    for (const std::string& dir : {root + path, root}) {  // as the host names it, else the namespace's own
      const std::int64_t limit = number_in(dir + (unified ? "/memory.max" : "/memory.limit_in_bytes"));
      const std::int64_t used = number_in(dir + (unified ? "/memory.current" : "/memory.usage_in_bytes"));
      // Also taken when the limit reads "max", so the root directory is tried next.
      if (limit < 0 || used < 0) continue;
      // Leaves only the loop over the two directories; the remaining lines are still read, and -1
      // comes back if none sets a limit.
      if (limit >= (std::int64_t{1} << 60)) break;  // v1's way of saying none
      // Use can exceed the limit, and a negative difference would be taken by memory_allows for no
      // limit at all.
      return std::max<std::int64_t>(limit - used, 0);
    }
  }
  return -1;
}

// Rounded up, so that a single byte over counts as another MB.
std::string megabytes(std::int64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

// What a poster holds at once: a map a few rows; an attractor all its counts, a row of colours
// and, while its orbits are counted, the threads' own; and the strips the PNG's writer holds.
std::int64_t poster_memory(const PosterOptions& o, bool counting) {
  // The first factor is widened so that the whole product is taken in 64 bits; 65536 x 65536
  // samples would already overflow an int.
  const std::int64_t samples = std::int64_t{o.width} * o.height * o.supersample * o.supersample;
  const int threads = poster_threads(o);
  PngHeader png;
  png.width = o.width;
  png.height = o.height;
  png.kind = is_map(o) ? (o.supersample == 1 ? PngKind::Indexed8 : PngKind::Rgb8)
                       : (o.look == Look::Period ? PngKind::Indexed8 : PngKind::Rgb16);
  const std::int64_t writer = static_cast<std::int64_t>(png_writer_memory(png, threads));
  if (is_map(o)) return writer + std::int64_t{o.width} * o.supersample * 64;
  const std::int64_t threads_own =
      counting ? static_cast<std::int64_t>(counting_bytes(o.width * o.supersample, o.height * o.supersample, threads)) : 0;
  // Four bytes for each sample's 32-bit count and six for each pixel of one row of three 16-bit
  // components. At 3840x2160 without supersampling the counts take 33177600 bytes.
  return writer + samples * 4 + std::int64_t{o.width} * 6 + threads_own;
}

bool memory_allows(const PosterOptions& o, std::int64_t needed, std::string& error) {
  const std::int64_t machine = available_memory(), allowed = cgroup_allowance();
  // The smaller of the two figures decides, and an unknown one (-1) gives way to the other. With
  // both unknown the poster is let through.
  const bool by_cgroup = allowed >= 0 && (machine < 0 || allowed < machine);
  const std::int64_t available = by_cgroup ? allowed : machine;
  if (available < 0 || needed <= available) return true;
  error = "velmorix render: a " + std::to_string(o.width) + "x" + std::to_string(o.height) +
          (o.shares ? " poster's share " + std::to_string(o.share) + "/" + std::to_string(o.shares) : std::string(" poster")) +
          " needs " + megabytes(needed) + " of memory, and " +
          (by_cgroup ? "its memory cgroup (a job's or a container's limit) allows " : "this machine has ") +
          megabytes(available) + (by_cgroup ? " more" : " available");
  return false;
}

}  // namespace

void poster_palette(std::int16_t colour_scheme, std::int16_t background, std::uint8_t out[256][3]) {
  std::uint8_t dac[256][3];
  picture_palette(colour_scheme, background, dac);
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) out[i][c] = static_cast<std::uint8_t>((dac[i][c] << 2) | (dac[i][c] >> 4));
}

void gradient_palette(const Gradient& gradient, std::int16_t background, std::uint8_t out[256][3]) {
  // Shades that the visits never step through keep the blue scheme's colours; the loop at the end
  // replaces only those on the chain.
  poster_palette(Blue, background, out);
  const ToneRamp ramp = gradient_ramp(gradient, background);
  std::vector<std::uint8_t> chain;  // the shades one visit after another steps through
  // Goes on until next_shade gives back its own argument, so the last shade enters once. The test
  // for an empty chain lets the first one in.
  for (std::uint8_t v = next_shade(background, static_cast<std::uint8_t>(background)); chain.empty() || chain.back() != v;
       v = next_shade(background, v))
    chain.push_back(v);
  for (std::size_t k = 0; k < chain.size(); ++k) {
    // Spreads the gradient evenly: five shades sit at 0, 0.25, 0.5, 0.75 and 1, so both end
    // colours are reached. A single shade takes position 0, which avoids dividing by zero.
    const auto colour = ramp_shade(ramp, chain.size() > 1 ? static_cast<double>(k) / (chain.size() - 1) : 0);
    for (int c = 0; c < 3; ++c) out[chain[k]][c] = static_cast<std::uint8_t>(std::lround(colour[c] * 255));
  }
}

// Fills the view, the points and the orbits that drawing and the share check read. The window and
// the region themselves stay as asked, so poster_line can still write them.
void settle_poster(PosterOptions& o) {
  const double aspect = static_cast<double>(o.width) / o.height;
  const ImageParameters& p = o.picture;
  o.view_xmin = is_map(o) ? o.amin : p.xmin;
  o.view_xmax = is_map(o) ? o.amax : p.xmax;
  o.view_ymin = is_map(o) ? o.bmin : p.ymin;
  o.view_ymax = is_map(o) ? o.bmax : p.ymax;
  widen(aspect, o.view_xmin, o.view_xmax, o.view_ymin, o.view_ymax);
  if (is_map(o)) return;
  const double samples = static_cast<double>(o.width) * o.height * o.supersample * o.supersample;
  // At 3840x2160, 27 times the pixels of an automatic picture, the period look gets 6750000 points
  // and the smooth look 16 a sample, 132710400.
  if (!o.points_given)
    o.points = o.look == Look::Period ? static_cast<std::int64_t>(automatic_points * samples / automatic_pixels)
                                      : static_cast<std::int64_t>(samples * smooth_points_per_sample);
  // A tiny poster's share rounds down to 0: one pixel comes to 0.8 points.
  o.points = std::max<std::int64_t>(o.points, 1);
  // The two examples give 102 and 2025 orbits. Beyond 4096 x 65536 points the orbits get longer
  // instead of more numerous.
  if (!o.orbits_given) o.orbits = static_cast<int>(std::clamp<std::int64_t>(o.points / points_per_orbit, 1, most_orbits));
}

int poster_threads(const PosterOptions& o) { return o.threads > 0 ? o.threads : hardware_threads(); }

bool poster_fits_memory(const PosterOptions& o, std::string& error) {
  return memory_allows(o, poster_memory(o, true), error);
}

bool merged_poster_fits_memory(const PosterOptions& o, std::string& error) {
  return memory_allows(o, poster_memory(o, false), error);
}
