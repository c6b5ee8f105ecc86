/*
 * Keeps the bookkeeping of one direction of the map pane, with no pixels involved. When the view
 * changes, reuse_lines matches old lines to new places; after that largest_gap and gap_lines
 * decide which unknown lines come next, and nearest_known says which line stands in for a missing
 * one. Gap sizes are differences of index, with the edges -1 and count taken as known.
 */
#include "explore/map_lines.h"

#include <cmath>
#include <cstdlib>
#include <queue>

int MapLines::known_count() const {
  int n = 0;
  for (char k : known) n += k;
  return n;
}

int MapLines::exact_count() const {
  int n = 0;
  for (char e : exact) n += e;
  return n;
}

MapLines reuse_lines(const MapLines& old, const std::vector<double>& targets, double step, std::vector<int>& from) {
  const int n = static_cast<int>(targets.size());
  MapLines lines{targets, std::vector<char>(n, 0), std::vector<char>(n, 0)};
  from.assign(n, -1);
  int j = 0, taken = -1;
  for (int i = 0; i < n; ++i) {
    const double t = targets[i];
    while (j + 1 < old.count() && std::fabs(old.value[j + 1] - t) < std::fabs(old.value[j] - t)) ++j;
    if (j >= old.count() || j <= taken || !old.known[j]) continue;
    if (!(std::fabs(old.value[j] - t) <= step / 2)) continue;
    taken = j;
    from[i] = j;
    lines.value[i] = old.value[j];
    lines.known[i] = 1;
    // An old inexact line may hold pixels of lines across that have changed since (MapPane).
    lines.exact[i] = old.exact[j] && old.value[j] == t;
  }
  return lines;
}

namespace {

struct Gap {
  int lo, hi;  // known at lo and hi (or the edges -1 and count), unknown between
  double distance;
  bool operator<(const Gap& other) const {  // the priority queue's order: larger first
    if (hi - lo != other.hi - other.lo) return hi - lo < other.hi - other.lo;
    if (distance != other.distance) return distance > other.distance;
    return lo > other.lo;
  }
};

Gap gap(int lo, int hi, double centre) { return {lo, hi, std::fabs((lo + hi) / 2 - centre)}; }

}  // namespace

// One missing line makes a gap of 2, so the result is 0 when nothing is missing and never 1.
int largest_gap(const MapLines& lines) {
  int last = -1, largest = 0;
  for (int i = 0; i <= lines.count(); ++i)
    if (i == lines.count() || lines.known[i]) {
      if (i - last > 1) largest = std::max(largest, i - last);
      last = i;
    }
  return largest;
}

std::vector<int> gap_lines(const MapLines& lines, int most, int floor, double centre) {
  std::priority_queue<Gap> gaps;
  int last = -1;
  for (int i = 0; i <= lines.count(); ++i)
    if (i == lines.count() || lines.known[i]) {
      if (i - last > 1) gaps.push(gap(last, i, centre));
      last = i;
    }
  std::vector<int> picked;
  while (!gaps.empty() && static_cast<int>(picked.size()) < most) {
    const Gap g = gaps.top();
    // The top is the largest gap, so all the others are below the floor too.
    if (g.hi - g.lo < floor) break;
    gaps.pop();
    // With 8 unknown lines the picks run 3, 5, 1: gap -1..8 splits at 3, then the larger half 3..8
    // at 5, then -1..3 at 1.
    const int mid = g.lo + (g.hi - g.lo) / 2;
    picked.push_back(mid);
    if (mid - g.lo > 1) gaps.push(gap(g.lo, mid, centre));
    if (g.hi - mid > 1) gaps.push(gap(mid, g.hi, centre));
  }
  return picked;
}

std::vector<int> nearest_known(const MapLines& lines) {
  const int n = lines.count();
  std::vector<int> nearest(n, -1);
  int last = -1;
  for (int i = 0; i < n; ++i) {
    if (lines.known[i]) last = i;
    nearest[i] = last;
  }
  int next = -1;
  for (int i = n - 1; i >= 0; --i) {
    if (lines.known[i]) next = i;
    if (next >= 0 && (nearest[i] < 0 || next - i < i - nearest[i])) nearest[i] = next;
  }
  return nearest;
}
