/*
 * Builds a poster's options in layers, each over the one before: the formula's defaults, the
 * random search's choice if asked for, the base pairs, then the given pairs. line_pairs turns a
 * line of text into such pairs. settle_framing asks is_map about the options, so it belongs after
 * build_picture has filled them.
 */
#include "render/picture_sources.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <sstream>

#include "fractal/formula_defaults.h"
#include "fractal/picture_line.h"
#include "fractal/random_search.h"
#include "graphics/palette.h"
#include "render/fit.h"
#include "render/option_values.h"

namespace {

// The formula that decides the defaults: the last one named.
std::int16_t chosen_formula(const OptionPairs& base, const OptionPairs& given) {
  // Needed before anything else is applied, since loading the defaults overwrites the whole
  // picture. A value that can't be read is passed over here: apply_picture_options meets the same
  // pair later and reports it.
  std::int16_t formula = Standard;
  for (const OptionPairs* pairs : {&base, &given})
    for (const auto& [name, value] : *pairs)
      if (name == "--formula") read_formula_option(value, formula);
  return formula;
}

double samples_of(const PosterOptions& o) {
  // Widened before multiplying, so that large sizes can't overflow an int. 1920x1080 at
  // supersample 2 makes 8294400 samples.
  return static_cast<double>(o.width) * o.height * o.supersample * o.supersample;
}

void load_defaults(ImageParameters& p, std::int16_t formula) {
  const FormulaDefaults& f = formula_defaults(formula);
  p = ImageParameters{};
  p.formula = formula;
  p.a = f.a, p.b = f.b, p.c = f.c, p.d = f.d;
  p.xmin = f.xmin, p.xmax = f.xmax, p.ymin = f.ymin, p.ymax = f.ymax;
  p.x0 = p.y0 = default_start;
  p.colour_scheme = Blue;
  p.background = Black;
}

}  // namespace

bool line_pairs(const std::string& line, const std::string& source, OptionPairs& pairs, std::string& error) {
  std::istringstream words(line);
  std::string word, name, value;
  bool has_value = false;
  // Words end at white space, so a value can't contain any. An empty line adds no pairs and
  // succeeds.
  while (words >> word) {
    split_option(word, name, value, has_value);
    if (!has_value || !is_picture_option(name))
      return option_failure(error, source + " holds '" + word + "', which is no picture option");
    pairs.emplace_back(name, value);
  }
  return true;
}

bool names_option(const OptionPairs& pairs, const char* option) {
  for (const auto& pair : pairs)
    if (pair.first == option) return true;
  return false;
}

bool build_picture(bool random, std::int64_t seed, const OptionPairs& base, const OptionPairs& given, PosterOptions& o,
                   std::string& error) {
  load_defaults(o.picture, chosen_formula(base, given));
  if (random) {
    // Without a seed of its own, the clock's, as automatic mode takes it; the line keeps the picture.
    image = o.picture;  // what the search leaves alone stays as automatic mode has it: x0, y0
    // Only the low 16 bits of the seed count: 65537 picks the same picture as 1.
    choose_seeded_parameters(static_cast<std::uint16_t>(seed >= 0 ? seed : std::time(nullptr)));
    o.picture = image;
  }
  if (!apply_picture_options(base, o, error)) return false;
  // A poster's points were for its size: a redraw of another size keeps their density.
  const double base_samples = samples_of(o);
  // Noted between the two layers, because the given pairs may change the size and set points_given
  // themselves.
  const bool base_points = o.points_given;
  if (!apply_picture_options(given, o, error)) return false;
  // 1000000 points for 1920x1080 become 4000000 at 3840x2160, with the same supersample. Points
  // named in the given pairs are left as they are.
  if (base_points && !names_option(given, "--points") && samples_of(o) != base_samples)
    o.points = std::clamp<std::int64_t>(std::llround(static_cast<double>(o.points) * samples_of(o) / base_samples), 1,
                                        most_points);
  return true;
}

bool settle_framing(const OptionPairs& given, bool automatic, bool fit_given, PosterOptions& o, std::string& error) {
  const bool window_given = names_option(given, "--window");
  // -1 means no fitting. Without --fit, only an automatic picture that is no map and has no
  // --window gets the default margin, so the conflicts below can arise only from an explicit
  // --fit.
  if (!fit_given) o.fit = automatic && !window_given && !is_map(o) ? default_fit_margin : -1;
  if (o.fit < 0 || !fit_given) return true;
  if (is_map(o)) return option_failure(error, "--fit is for attractors; a map shows its region as given");
  if (window_given) return option_failure(error, "--fit and --window both set the window: give one");
  return true;
}
