#pragma once
// The pace of the emulated PC, counted in keyboard tests a second.

// The key tests that follow belong to a show (the title, an automatic picture), which
// --speed=auto paces; false again when the show is over.
void pace_show(bool show);

// A show for as long as it lives, however its scope is left.
struct PacedShow {
  PacedShow() { pace_show(true); }
  ~PacedShow() { pace_show(false); }
  PacedShow(const PacedShow&) = delete;
  PacedShow& operator=(const PacedShow&) = delete;
};

long pace_in_effect();  // keyboard tests a second allowed now; 0 when unpaced
