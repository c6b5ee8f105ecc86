#pragma once
// The columns (or rows) of the map pane: the a (or b) each one holds, whether its pixels are
// computed, and whether that value is the exact one of its place.
#include <cstdint>
#include <vector>

struct MapLines {
  std::vector<double> value;  // what the line's pixels were computed for, or are to be
  std::vector<char> known;    // its pixels are computed at every known line across
  std::vector<char> exact;    // known, and value is the exact one of its place
  int count() const { return static_cast<int>(value.size()); }
  int known_count() const;
  int exact_count() const;
};

// Lines for `targets` (the exact values, increasing), each taking the old line nearest its
// target when that lies within half a step of it and no line before has taken it; `from[i]`
// is that old line, or -1. A kept line is exact where it was and its value is the target.
MapLines reuse_lines(const MapLines& old, const std::vector<double>& targets, double step, std::vector<int>& from);

// The largest gap between known lines (lines are known at -1 and count for this).
int largest_gap(const MapLines& lines);

// Up to `most` unknown lines to compute next, each in the middle of the largest gap left,
// gaps of one size nearest `centre` first; stops before a gap smaller than `floor`.
std::vector<int> gap_lines(const MapLines& lines, int most, int floor, double centre);

// For every line, the nearest known line (itself when known), or -1 when none is.
std::vector<int> nearest_known(const MapLines& lines);
