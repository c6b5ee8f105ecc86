#pragma once
// What `velmorix render` is asked for: the picture, named as the summary screen names it, and
// the poster's size, look and split.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fractal/image_parameters.h"
#include "render/tone.h"

enum class Look { Period, Smooth };

struct PosterOptions {
  ImageParameters picture{};                 // colour_scheme LyapunovMap: a map
  double amin = -3, amax = 3, bmin = -3, bmax = 3;  // a map's region
  // What is drawn: the window or the region as asked, widened to the poster's aspect.
  double view_xmin = 0, view_xmax = 0, view_ymin = 0, view_ymax = 0;
  int width = 3840, height = 2160;
  Look look = Look::Period;
  std::int64_t points = 0;  // 0: the density of an automatic picture in 101h
  int orbits = 0;           // 0: as many as the points call for
  int supersample = 1;
  int threads = 0;          // 0: one per hardware thread
  int dpi = 0;              // 0: no print size in the PNG
  int share = 0, shares = 0;  // --share=I/N; 0/0: the whole poster
  std::string output;
  std::vector<std::string> merge;  // --merge: the shares to put together
  std::vector<std::pair<std::string, std::string>> merge_tone;  // --merge: the tone options laid over the shares'
  std::string history;             // --history: where --last looks; empty: the default
  std::string info;                // --info: the poster whose line is asked for
  bool quiet = false;
  bool help = false, version = false;
  double fit = -1;  // --fit: the share of each side left free around the figure; below 0 the window as given
  Gradient gradient;  // --colours=#RRGGBB,...: the user's ramp (colour_scheme Blue beneath it)
  ToneControls tone;  // the smooth look's
  // Which of the optional figures were given, so that a poster's line keeps only those and a
  // larger size of it scales what was left to the defaults.
  bool points_given = false, orbits_given = false, supersample_given = false;
  bool brightness_given = false, gamma_given = false, vibrancy_given = false;
};

bool is_map(const PosterOptions& o);

// Where the picture comes from before the options change it; read by parse_poster_options.
struct PosterSources {
  std::string (*read_from)(const std::string& path, std::string& error) = nullptr;  // a poster's line
  std::string (*read_last)(const std::string& history, int n, std::string& error) = nullptr;  // the history's
};

// argv without the program's name and "render"; false with a one-line message.
bool parse_poster_options(const std::vector<std::string>& args, const PosterSources& sources, PosterOptions& o,
                          std::string& error);

// The options a poster keeps in its file: the picture, the size and the look, and the figures
// that were given. Reading it back gives the same poster.
std::string poster_line(const PosterOptions& o);
