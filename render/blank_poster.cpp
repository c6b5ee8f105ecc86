// What tells a poster with nothing on it: the orbits' first steps before the work, the counts
// after it.
#include "render/blank_poster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fractal/image_parameters.h"
#include "fractal/picture_line.h"

namespace {

// Decides whether a poster would show anything and words the message when it would not.
// orbits_can_draw is the cheap test before the counting, stepping a few orbits from the plan
// alone; counts_show_something reads the finished grid. Both use finite_after, the second only to
// explain an empty grid.
constexpr int orbits_tried = 64;  // of the orbits' start points, before any work

// Whether orbit `orbit` is still finite when it is first drawn (after `steps` steps).
bool finite_after(const OrbitPlan& plan, int orbit, std::int64_t steps) {
  double x = 0, y = 0;
  orbit_start(plan, orbit, x, y);
  for (std::int64_t i = 0; i < steps && std::isfinite(x) && std::isfinite(y); ++i) {
    const Point next = formula_step(plan.formula, plan.a, plan.b, plan.c, plan.d, x, y);
    x = next.x;
    y = next.y;
  }
  return std::isfinite(x) && std::isfinite(y);
}

std::string window_of(const OrbitPlan& plan) {
  return exact_number(plan.xmin) + ',' + exact_number(plan.xmax) + ',' + exact_number(plan.ymin) + ',' +
         exact_number(plan.ymax);
}

}  // namespace

bool orbits_can_draw(const OrbitPlan& plan, std::string& error) {
  // Exactly unplotted_steps points is still too few, as all of them go to settling.
  if (orbit_points(plan, 0) <= unplotted_steps) {
    error = "velmorix render: nothing to draw: " +
            (plan.orbits == 1 ? std::string("the orbit settles")
                              : "each of the " + std::to_string(plan.orbits) + " orbits settles") +
            " for " + std::to_string(unplotted_steps) + " steps before it is drawn, and " +
            std::to_string(plan.points) + " points leave none after that: give more --points or fewer --orbits";
    return false;
  }
  const int tried = std::min(plan.orbits, orbits_tried);
  // One orbit that stays finite is enough; the + 1 carries the test to the first step that is
  // drawn.
  for (int orbit = 0; orbit < tried; ++orbit)
    if (finite_after(plan, orbit, unplotted_steps + 1)) return true;
  error = "velmorix render: nothing to draw: the orbit leaves the finite numbers (it reaches infinity or NaN) "
          "before its first point is drawn; try other constants or another start point";
  return false;
}

bool counts_show_something(const OrbitPlan& plan, int supersample, const std::uint32_t* counts, std::string& error) {
  const int width = plan.width / supersample, height = plan.height / supersample;
  int lit = 0;
  // Stops as soon as few_lit_pixels are found, so a well-filled poster is not read to its end.
  for (int row = 0; row < height && lit < few_lit_pixels; ++row)
    for (int col = 0; col < width && lit < few_lit_pixels; ++col) {
      bool any = false;
      // A pixel is lit when any of its supersample by supersample cells was visited. With
      // supersample 2 and a grid 20 wide, row 3, column 4, j = 1, i = 0 reads cell 7 * 20 + 8 =
      // 148.
      for (int j = 0; j < supersample && !any; ++j)
        for (int i = 0; i < supersample && !any; ++i)
          any = counts[(static_cast<std::size_t>(row) * supersample + j) * plan.width + col * supersample + i] != 0;
      lit += any;
    }
  if (lit == 0) {
    // This only picks the message, so orbit 0 alone is followed, for at most 4194304 steps.
    const bool finite = finite_after(plan, 0, std::min<std::int64_t>(orbit_points(plan, 0), std::int64_t{1} << 22));
    error = "velmorix render: nothing to draw: " +
            (finite ? "no point of the orbits falls inside the window " + window_of(plan)
                    : std::string("the orbit leaves the finite numbers (it reaches infinity or NaN)")) +
            "; no file is written";
    return false;
  }
  // Here the loops ran over the whole grid, so `lit` is the exact number; the poster is still
  // drawn.
  if (lit < few_lit_pixels)
    std::fprintf(stderr, "velmorix render: warning: only %d pixel%s of the poster %s lit: the orbit may end in a "
                 "cycle, or lie mostly outside the window\n", lit, lit == 1 ? "" : "s", lit == 1 ? "is" : "are");
  return true;
}
