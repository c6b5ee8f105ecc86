#include "render/fit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "fractal/maths_core.h"
#include "render/orbit_counts.h"
#include "render/poster.h"

namespace {

// The first pass: the poster's first orbits, from their own start points, for as many steps
// each. The same points whatever the threads or the share, so every share finds one window.
constexpr int pass_orbits = 64;
constexpr int batch = 32;
constexpr std::int64_t pass_steps = 65536;
constexpr int bins = 1 << 16;
constexpr double tail = 1e-4;  // the share of the visits left beyond each end
constexpr int smallest_figure = 16;  // bins

// Beyond every step's result, whatever the point: the histogram's range, -reach to reach.
// (Alpha's y' reaches -2: sin^3 of its own argument can be -1 where the other terms are not.)
double formula_reach(const ImageParameters& p) {
  return p.formula == Standard ? 1 + std::max(std::fabs(p.c), std::fabs(p.d)) : 3;
}

struct Histogram {
  double xlow, xscale, ylow, yscale;
  std::vector<std::uint32_t> x, y;
};

void add_batch(const ImageParameters& p, int first, Histogram& h) {
  OrbitPlan plan{p.formula, p.a, p.b, p.c, p.d, p.x0, p.y0, 0, 1, 0, 1, 1, 1, 1, 1};
  double x[batch], y[batch];
  for (int i = 0; i < batch; ++i) orbit_start(plan, first + i, x[i], y[i]);
  for (std::int64_t s = 0; s < unplotted_steps + pass_steps; ++s) {
    if (s >= unplotted_steps)
      for (int i = 0; i < batch; ++i) {
        const double bx = (x[i] - h.xlow) * h.xscale, by = (y[i] - h.ylow) * h.yscale;
        if (!(bx >= 0 && bx < bins && by >= 0 && by < bins)) continue;  // NaN too
        ++h.x[static_cast<int>(bx)];
        ++h.y[static_cast<int>(by)];
      }
    maths.orbits_step(p.formula, p.a, p.b, p.c, p.d, x, y, batch);
  }
}

// The ends of the bins that leave `tail` of the visits beyond each side.
bool quantiles(const std::vector<std::uint32_t>& count, double low, double scale, double& from, double& to) {
  std::uint64_t total = 0;
  for (std::uint32_t c : count) total += c;
  if (total == 0) return false;
  const std::uint64_t beyond = static_cast<std::uint64_t>(total * tail);
  int first = 0, last = bins - 1;
  for (std::uint64_t sum = 0; (sum += count[first]) <= beyond;) ++first;
  for (std::uint64_t sum = 0; (sum += count[last]) <= beyond;) --last;
  from = low + first / scale;
  to = low + (last + 1) / scale;
  return true;
}

// `value` to the decimal places that keep `digits` significant digits of `size`.
double rounded(double value, double size, int digits) {
  const int places = std::clamp(digits - 1 - static_cast<int>(std::floor(std::log10(size))), 0, 17);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return std::strtod(text, nullptr);
}

}  // namespace

bool parse_fit_margin(bool has_value, std::string value, double& margin) {
  if (!has_value) {
    margin = default_fit_margin;
    return true;
  }
  if (value == "none") {
    margin = -1;
    return true;
  }
  if (!value.empty() && value.back() == '%') value.pop_back();
  if (value.empty() || !(std::isdigit(static_cast<unsigned char>(value[0])) || value[0] == '.')) return false;
  char* end = nullptr;
  const double percent = std::strtod(value.c_str(), &end);
  if (*end != '\0' || !(percent <= 40)) return false;
  margin = percent / 100;
  return true;
}

bool figure_extent(const ImageParameters& p, int threads, Extent& extent) {
  const double reach = formula_reach(p);
  if (!(reach < 1e300)) return false;
  const Histogram empty{-reach, bins / (2 * reach), -reach, bins / (2 * reach), std::vector<std::uint32_t>(bins),
                        std::vector<std::uint32_t>(bins)};
  std::vector<Histogram> parts(pass_orbits / batch, empty);  // one a batch, summed in order
  std::vector<std::thread> workers;
  for (int b = 1; b < static_cast<int>(parts.size()); ++b)
    if (threads > b) workers.emplace_back(add_batch, std::cref(p), b * batch, std::ref(parts[b]));
    else add_batch(p, b * batch, parts[b]);
  add_batch(p, 0, parts[0]);
  for (std::thread& w : workers) w.join();
  Histogram& sum = parts[0];
  for (std::size_t b = 1; b < parts.size(); ++b)
    for (int i = 0; i < bins; ++i) sum.x[i] += parts[b].x[i], sum.y[i] += parts[b].y[i];
  if (!quantiles(sum.x, sum.xlow, sum.xscale, extent.xmin, extent.xmax) ||
      !quantiles(sum.y, sum.ylow, sum.yscale, extent.ymin, extent.ymax))
    return false;
  // A few bins each way is a point the orbit settles on, or a cycle: nothing to frame.
  return std::max(extent.xmax - extent.xmin, extent.ymax - extent.ymin) >= smallest_figure / sum.xscale;
}

bool fit_window(const Extent& e, double margin, PosterOptions& o) {
  constexpr double screen_aspect = 4.0 / 3.0;
  const double aspect = static_cast<double>(o.width) / o.height;
  const double view_width = std::max(e.xmax - e.xmin, (e.ymax - e.ymin) * aspect) / (1 - 2 * margin);
  if (!(view_width > 0 && std::isfinite(view_width))) return false;
  // The 4:3 window that the poster widens about its centre into the view.
  double width = view_width, height = view_width / aspect;
  if (aspect > screen_aspect) width *= screen_aspect / aspect;
  if (aspect < screen_aspect) height *= aspect / screen_aspect;
  const double cx = (e.xmin + e.xmax) / 2, cy = (e.ymin + e.ymax) / 2, size = std::min(width, height);
  const double w[4] = {rounded(cx - width / 2, size, 5), rounded(cx + width / 2, size, 5),
                       rounded(cy - height / 2, size, 5), rounded(cy + height / 2, size, 5)};
  if (!(w[0] < w[1] && w[2] < w[3])) return false;
  ImageParameters& p = o.picture;
  p.xmin = w[0], p.xmax = w[1], p.ymin = w[2], p.ymax = w[3];
  return true;
}

void fit_poster(PosterOptions& o) {
  if (o.fit < 0) return;
  Extent extent;
  if (!figure_extent(o.picture, poster_threads(o), extent) || !fit_window(extent, o.fit, o))
    std::fputs("velmorix render: --fit finds no figure to frame; the window stays as it was\n", stderr);
}
