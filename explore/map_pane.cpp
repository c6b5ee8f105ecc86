/*
 * Computes the map a whole column or row at a time, so that a coarse picture covers the pane early
 * and sharpens later. show() sets the frame and carries over what the old pixels can give; work()
 * then spends each frame's budget, choosing lines by gap or by inexactness and handing them to
 * compute_lines, which spreads the pixels over the workers. paint() fills what is missing from the
 * nearest known lines. All of them share cols_, rows_ and index_, where a pixel counts only if
 * both its lines are known.
 */
#include "explore/map_pane.h"

#include <algorithm>
#include <cmath>

#include "explore/workers.h"
#include "fractal/lyapunov.h"

namespace {

constexpr std::uint16_t map_skip = 100;  // as every map's pixel
constexpr std::uint16_t map_total = 200;
// Sizes the arrays on each task's stack and the batch given to lyapunov_estimate_all.
constexpr int pixels_a_task = 64;

}  // namespace

std::vector<double> MapPane::targets(bool columns) const {
  std::vector<double> t(columns ? frame_.width : frame_.height);
  for (int i = 0; i < static_cast<int>(t.size()); ++i) t[i] = columns ? map_a(frame_, i) : map_b(frame_, i);
  return t;
}

void MapPane::show(const View& view, int w, int h) {
  const Region r = shown_region(view, w, h);
  const MapFrame old = frame_;
  // Old pixels are of use only for the same formula, constants and starting values; after any
  // other change both directions start with no known lines.
  const bool same = old.width > 0 && old.formula == view.formula && old.c == view.c && old.d == view.d &&
                    old.x0 == view.x0 && old.y0 == view.y0;
  // Must be set before targets() is called below, which reads the new frame. The old one was
  // copied because its width is still needed to find rows in index_.
  frame_ = {view.formula, view.c, view.d, view.x0, view.y0, w, h, r.amin, r.amax, r.bmin, r.bmax};
  std::vector<int> from_col, from_row;
  const MapLines none{};
  MapLines cols = reuse_lines(same ? cols_ : none, targets(true), (r.amax - r.amin) / w, from_col);
  MapLines rows = reuse_lines(same ? rows_ : none, targets(false), (r.bmax - r.bmin) / h, from_row);
  std::vector<std::uint8_t> index(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    if (from_row[y] < 0) continue;
    const std::uint8_t* src = index_.data() + static_cast<std::size_t>(from_row[y]) * old.width;
    std::uint8_t* dst = index.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x)
      if (from_col[x] >= 0) dst[x] = src[from_col[x]];
  }
  cols_ = std::move(cols);
  rows_ = std::move(rows);
  index_ = std::move(index);
  // The first work() after this fills gaps before refining, so a moving view gets its picture
  // filled in first.
  resting_ = false;
}

// Each line's pixels at every known line across (or only at the exact ones), all in one spread
// over the threads.
std::int64_t MapPane::compute_lines(bool columns, const std::vector<int>& lines, bool exact_only, Workers& workers) {
  const MapLines& across = columns ? rows_ : cols_;
  std::vector<int> known;
  for (int i = 0; i < across.count(); ++i)
    if (exact_only ? across.exact[i] : across.known[i]) known.push_back(i);
  MapLines& mine = columns ? cols_ : rows_;
  const std::vector<double> exact = targets(columns);
  // Set before the tasks start, as they read the coordinates from cols_ and rows_.
  for (int line : lines) mine.value[line] = exact[line];
  const std::size_t per_line = known.size(), total = per_line * lines.size();
  // Rounded up: 130 pixels make 3 tasks, the last with 2. With no known line across there are no
  // tasks, so the division by per_line below never meets a zero.
  const int tasks = static_cast<int>((total + pixels_a_task - 1) / pixels_a_task);
  workers.run(tasks, [&](int task) {
    double a[pixels_a_task] = {}, b[pixels_a_task] = {}, e[pixels_a_task];
    std::size_t where[pixels_a_task];
    const std::size_t first = static_cast<std::size_t>(task) * pixels_a_task;
    const int n = static_cast<int>(std::min<std::size_t>(pixels_a_task, total - first));
    for (int i = 0; i < n; ++i) {
      // The pixels are numbered line after line: with 10 a line, number 23 is lines[2] at
      // known[3].
      const int line = lines[(first + i) / per_line], other = known[(first + i) % per_line];
      const int x = columns ? line : other, y = columns ? other : line;
      a[i] = cols_.value[x];
      b[i] = rows_.value[y];
      where[i] = static_cast<std::size_t>(y) * frame_.width + x;
    }
    lyapunov_estimate_all(frame_.formula, a, b, n, frame_.c, frame_.d, frame_.x0, frame_.y0, map_skip, map_total, e);
    // The lines passed in are distinct, so no two tasks write the same element and no lock is
    // needed.
    for (int i = 0; i < n; ++i) index_[where[i]] = exponent_colour(e[i]);
  });
  // Lines are marked even when no pixel was computed; the crossings are filled when lines of the
  // other direction are computed.
  for (int line : lines) mine.known[line] = mine.exact[line] = 1;
  return static_cast<std::int64_t>(total);
}

// A line made exact is computed at the exact lines across alone: its pixels at an inexact one
// are computed again when that one is made exact, and until then show the old value.
std::int64_t MapPane::refine(std::int64_t budget, double cx, double cy, Workers& workers) {
  std::int64_t done = 0;
  // Columns go first, and the rows are then computed across the columns just made exact as well.
  for (bool columns : {true, false}) {
    const MapLines& mine = columns ? cols_ : rows_;
    const MapLines& across = columns ? rows_ : cols_;
    const double centre = columns ? cx : cy;
    std::vector<int> inexact;
    for (int i = 0; i < mine.count(); ++i)
      if (mine.known[i] && !mine.exact[i]) inexact.push_back(i);
    std::stable_sort(inexact.begin(), inexact.end(),
                     [centre](int p, int q) { return std::fabs(p - centre) < std::fabs(q - centre); });
    const std::int64_t cost = std::max(1, across.exact_count());
    // Rounded up to whole lines: a budget of 1000 at 300 a line allows 4 lines, 1200 pixels, so
    // the overrun stays below one line.
    const std::int64_t room = (budget - done + cost - 1) / cost;
    if (room <= 0) break;
    if (static_cast<std::int64_t>(inexact.size()) > room) inexact.resize(room);
    // At least one a line, so that lines with no exact line across still count as progress.
    if (!inexact.empty())
      done += std::max<std::int64_t>(compute_lines(columns, inexact, true, workers), inexact.size());
  }
  return done;
}

std::int64_t MapPane::work(std::int64_t budget, double cx, double cy, Workers& workers) {
  // A view that has rested a frame refines its kept lines first, so that every pixel computed
  // after them, the gaps' too, is final.
  std::int64_t done = resting_ ? refine(budget, cx, cy, workers) : 0;
  resting_ = true;
  while (done < budget) {
    const int gap_cols = largest_gap(cols_), gap_rows = largest_gap(rows_);
    // No line is missing, so what is left of the budget goes to refining; when that finds nothing
    // either, the pane is finished and the loop must end.
    if (gap_cols == 0 && gap_rows == 0) {
      const std::int64_t refined = refine(budget - done, cx, cy, workers);
      if (refined == 0) break;
      done += refined;
      continue;
    }
    // The direction of the larger gap, its lines down to the other direction's largest gap.
    const bool columns = gap_cols >= gap_rows;
    const MapLines& across = columns ? rows_ : cols_;
    const std::int64_t cost = std::max(1, across.known_count());
    const int most = static_cast<int>(std::clamp<std::int64_t>((budget - done + cost - 1) / cost, 1, 1 << 20));
    // Keeps the two directions about equally dense. A blank pane of 8 x 4 has gaps 9 and 5, so
    // columns 3 and 5 are picked, and the turn passes to the rows once the widest column gap is 4.
    const int floor = std::max(2, columns ? gap_rows : gap_cols);
    std::vector<int> lines = gap_lines(columns ? cols_ : rows_, most, floor, columns ? cx : cy);
    if (lines.empty()) lines = gap_lines(columns ? cols_ : rows_, 1, 2, columns ? cx : cy);
    // Counts at least 1, since the first lines of a blank pane cross nothing and compute no
    // pixels; the loop still has to advance.
    done += std::max<std::int64_t>(compute_lines(columns, lines, false, workers), 1);
  }
  return done;
}

bool MapPane::exact() const {
  return cols_.exact_count() == cols_.count() && rows_.exact_count() == rows_.count();
}

double MapPane::exact_share() const {
  if (cols_.count() == 0 || rows_.count() == 0) return 0;
  // Only crossings of two exact lines count: half the columns and half the rows give 0.25.
  return static_cast<double>(cols_.exact_count()) * rows_.exact_count() /
         (static_cast<double>(cols_.count()) * rows_.count());
}

bool MapPane::blank() const { return cols_.known_count() == 0 || rows_.known_count() == 0; }

void MapPane::paint(std::vector<std::uint8_t>& indices) const {
  const int w = frame_.width, h = frame_.height;
  indices.assign(static_cast<std::size_t>(w) * h, 0);
  if (blank()) return;
  // Past the blank test each direction has a known line, so no entry is -1 and both can be used as
  // indices.
  const std::vector<int> col = nearest_known(cols_), row = nearest_known(rows_);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = index_.data() + static_cast<std::size_t>(row[y]) * w;
    std::uint8_t* dst = indices.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x) dst[x] = src[col[x]];
  }
}
