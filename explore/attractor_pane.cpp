/*
 * Counts the orbits of one attractor into a grid and colours the grid. AttractorPane::show fits a
 * window to the orbit, fixes the full budget and clears the counts; each call of work then adds
 * the next whole orbits of that plan, and paint turns the counts so far into RGB. done_ holds the
 * next orbit, so the plan can be spread over many calls. A new point, size or colour scheme goes
 * through show, which starts again from nothing.
 */
#include "explore/attractor_pane.h"

#include <algorithm>
#include <cmath>

#include "fractal/formula_defaults.h"
#include "render/poster.h"
#include "render/tone.h"

namespace {

constexpr int probe_steps = 20000;
constexpr std::int64_t points_an_orbit = 4096;
constexpr double margin = 0.04;  // of the orbit's extent, each side
constexpr double screen_aspect = 4.0 / 3.0;  // the shape render widens a window from

}  // namespace

void fit_window(ImageParameters& p, int w, int h) {
  double x = p.x0, y = p.y0, xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
  for (int i = 0; i < unplotted_steps + probe_steps; ++i) {
    const Point next = formula_step(p.formula, p.a, p.b, p.c, p.d, x, y);
    x = next.x, y = next.y;
    if (i < unplotted_steps) continue;
    // With a NaN as second argument std::min and std::max keep the first, so an orbit that is NaN
    // throughout the probe leaves both extents at minus infinity, which the finite test below
    // turns away.
    xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
  }
  const double ex = xmax - xmin, ey = ymax - ymin;
  // The lower bound catches a fixed point, whose zero extent would break the ratio hx / hy below.
  if (!(std::isfinite(ex) && std::isfinite(ey)) || ex < 1e-6 || ey < 1e-6) {
    const FormulaDefaults& f = formula_defaults(p.formula);
    p.xmin = f.xmin, p.xmax = f.xmax, p.ymin = f.ymin, p.ymax = f.ymax;
    return;
  }
  double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2, hx = ex / 2 * (1 + 2 * margin), hy = ey / 2 * (1 + 2 * margin);
  // The pane's shape about the orbit, then undone as render will widen it.
  const double aspect = static_cast<double>(w) / h;
  if (hx / hy < aspect) hx = hy * aspect; else hy = hx / aspect;
  // Either branch leaves a 4:3 window. On a 700x700 pane an orbit of extent 2 by 2 gives hx = hy =
  // 1.08 with the margin, then hy = 1.08 / (4/3) = 0.81.
  if (aspect > screen_aspect) hx /= aspect / screen_aspect; else hy /= screen_aspect / aspect;
  p.xmin = cx - hx, p.xmax = cx + hx, p.ymin = cy - hy, p.ymax = cy + hy;
}

void AttractorPane::show(const ImageParameters& picture, int w, int h) {
  options_ = PosterOptions{};
  options_.picture = picture;
  fit_window(options_.picture, w, h);
  options_.width = w, options_.height = h;
  options_.look = Look::Smooth;
  // The product is taken in 64 bits: 8192x8192 at 256 points a pixel is 2^34. A 640x700 pane gets
  // 114,688,000 points, hence 28,000 orbits.
  options_.points = std::int64_t{w} * h * full_points_a_pixel;
  options_.points_given = true;
  // Short orbits, so that even a new point's first frame spreads over the threads.
  options_.orbits = static_cast<int>(std::clamp<std::int64_t>(options_.points / points_an_orbit, 1, 1 << 24));
  options_.orbits_given = true;
  // Must come before the plan, which reads the view_ bounds that show does not set itself.
  settle_poster(options_);
  const ImageParameters& p = options_.picture;
  plan_ = {p.formula, p.a, p.b, p.c, p.d, p.x0, p.y0, options_.view_xmin, options_.view_xmax, options_.view_ymin,
           options_.view_ymax, w, h, options_.points, options_.orbits};
  counts_.assign(static_cast<std::size_t>(w) * h, 0);
  done_ = 0;
  points_ = drawn_ = 0;
}

std::int64_t AttractorPane::work(std::int64_t points, int threads) {
  if (!shown() || full()) return 0;
  const std::int64_t per_orbit = std::max<std::int64_t>(orbit_points(plan_, done_), 1);
  // At least one orbit runs, so a tiny request still makes progress; the full() test above keeps
  // the upper bound at 1 or more, as std::clamp needs. At 4096 points an orbit, a request for
  // 8,000,000 takes 1953.
  const int orbits = static_cast<int>(std::clamp<std::int64_t>(points / per_orbit, 1, plan_.orbits - done_));
  count_orbits(plan_, done_, done_ + orbits, threads, counts_.data(), nullptr);
  std::int64_t steps = 0;
  for (int orbit = done_; orbit < done_ + orbits; ++orbit) {
    steps += orbit_points(plan_, orbit);
    // Steps before plotting starts cost time but reach no pixel, so they count in points_ and not
    // in drawn_, from which paint takes its mean.
    drawn_ += std::max<std::int64_t>(orbit_points(plan_, orbit) - unplotted_steps, 0);
  }
  done_ += orbits;
  points_ += steps;
  return steps;
}

// The tone of a count depends on the count alone: the small ones, nearly all, from a table
// made by the tone itself, the rest by it directly.
void AttractorPane::paint(std::vector<std::uint8_t>& rgb) const {
  const int w = options_.width, h = options_.height;
  rgb.assign(static_cast<std::size_t>(w) * h * 3, 0);
  if (!shown()) return;
  const double mean = static_cast<double>(drawn_) / (static_cast<double>(w) * h);
  const ToneRamp ramp = options_.gradient.empty()
                            ? scheme_ramp(options_.picture.colour_scheme, options_.picture.background)
                            : gradient_ramp(options_.gradient, options_.picture.background);
  const SmoothTone tone(ramp, options_.tone, mean);
  constexpr std::uint32_t tabled = 4096;
  std::vector<std::uint32_t> counts(tabled);
  for (std::uint32_t i = 0; i < tabled; ++i) counts[i] = i;
  std::vector<std::uint16_t> wide(3 * tabled);
  tone.row(counts.data(), tabled, 1, wide.data());
  // Rounds to the nearest of 256 levels: 128 gives 0, 129 gives 1 and 65535 gives 255.
  auto narrow = [](std::uint16_t v) { return static_cast<std::uint8_t>((v * 255u + 32767u) / 65535u); };
  std::vector<std::uint8_t> table(3 * tabled);
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = narrow(wide[i]);
  std::uint16_t one[3];
  for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) {
    const std::uint32_t c = counts_[i];
    std::uint8_t* out = rgb.data() + 3 * i;
    if (c < tabled) {
      out[0] = table[3 * c], out[1] = table[3 * c + 1], out[2] = table[3 * c + 2];
    } else {
      tone.row(&c, 1, 1, one);
      out[0] = narrow(one[0]), out[1] = narrow(one[1]), out[2] = narrow(one[2]);
    }
  }
}
