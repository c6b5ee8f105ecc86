#pragma once
// The pace of the emulated PC, counted in keyboard tests a second.

// --speed=auto paces everything at the period's pace but a Lyapunov map, whose rows a pool of
// threads computes; a show (the title, automatic mode) is paced whatever it holds.

// The key tests that follow belong to a show; false again when the show is over.
void pace_show(bool show);

// The key tests that follow belong to a map; false again when the map is over.
void pace_map(bool map);

// A show for as long as it lives, however its scope is left.
struct PacedShow {
  PacedShow() { pace_show(true); }
  ~PacedShow() { pace_show(false); }
  PacedShow(const PacedShow&) = delete;
  PacedShow& operator=(const PacedShow&) = delete;
};

// A map for as long as it lives.
struct FlatOutMap {
  FlatOutMap() { pace_map(true); }
  ~FlatOutMap() { pace_map(false); }
  FlatOutMap(const FlatOutMap&) = delete;
  FlatOutMap& operator=(const FlatOutMap&) = delete;
};

long pace_in_effect();  // keyboard tests a second allowed now; 0 when unpaced
