#include "render/poster_options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>

#include "fractal/formula_defaults.h"
#include "fractal/picture_line.h"
#include "fractal/random_search.h"
#include "graphics/palette.h"
#include "platform/whole_number.h"
#include "render/fit.h"

namespace {

constexpr int smallest_side = 16;
constexpr int largest_side = 1 << 20;
constexpr int largest_supersample = 16;

bool whole(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& value) {
  return read_whole_number(text, 10, low, high, value);
}

bool real(const std::string& text, double& value) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return *end == '\0' && std::isfinite(value);
}

// "A,B,C,D" with A < B and C < D.
bool range4(const std::string& text, double v[4]) {
  std::stringstream items(text);
  std::string item;
  int n = 0;
  while (std::getline(items, item, ',')) {
    if (n == 4 || !real(item, v[n])) return false;
    ++n;
  }
  return n == 4 && text.back() != ',' && v[0] < v[1] && v[2] < v[3];
}

// The screen and print sizes that have names.
const std::map<std::string, std::pair<int, int>> size_names{
    {"hd", {1920, 1080}}, {"4k", {3840, 2160}}, {"5k", {5120, 2880}}, {"8k", {7680, 4320}}};

bool size(const std::string& text, int& width, int& height) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (const auto named = size_names.find(lower); named != size_names.end()) {
    width = named->second.first;
    height = named->second.second;
    return true;
  }
  const auto x = text.find('x');
  std::int64_t w = 0, h = 0;
  if (x == std::string::npos || !whole(text.substr(0, x), smallest_side, largest_side, w) ||
      !whole(text.substr(x + 1), smallest_side, largest_side, h))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

template <class T>
bool named(const std::string& text, const std::map<std::string, T>& names, T& value) {
  auto found = names.find(text);
  if (found == names.end()) return false;
  value = found->second;
  return true;
}

const std::map<std::string, Look> looks{{"period", Look::Period}, {"smooth", Look::Smooth}};

// The options of one source (a poster's line, the history, the command line), in order.
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Only what a poster's line may hold: the picture and its figures.
bool picture_option(const std::string& name) {
  static const char* const names[] = {"--formula", "--a",      "--b",          "--c",      "--d",
                                      "--x0",      "--y0",     "--window",     "--colours", "--background",
                                      "--region",  "--size",   "--look",       "--points", "--orbits",
                                      "--supersample", "--brightness", "--gamma", "--vibrancy"};
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// What only changes how the counts are shown, so that --merge may take it: one row each.
const char* const tone_names[] = {"--look", "--colours", "--background", "--brightness", "--gamma", "--vibrancy"};

bool tone_option(const std::string& name) {
  for (const char* n : tone_names)
    if (name == n) return true;
  return false;
}

std::string tone_list() {
  std::string list;
  for (const char* n : tone_names) list += (list.empty() ? "" : ", ") + std::string(n);
  return list;
}

constexpr std::int64_t most_points = std::int64_t{1} << 52;

struct Parser {
  PosterOptions& o;
  std::string& error;

  bool fail(const std::string& message) {
    error = "velmorix render: " + message;
    return false;
  }
  bool wants(const std::string& name, const std::string& what, const std::string& value) {
    return fail(name + " wants " + what + ", not '" + value + "'");
  }

  bool number(const std::string& name, const std::string& value, double& out) {
    return real(value, out) || wants(name, "a number", value);
  }

  // One picture option or figure.
  bool apply(const std::string& name, const std::string& value) {
    ImageParameters& p = o.picture;
    double v4[4];
    std::int64_t n = 0;
    if (name == "--formula")
      return read_formula_option(value, p.formula) || wants(name, "standard, alpha, beta or gamma", value);
    if (name == "--a") return number(name, value, p.a);
    if (name == "--b") return number(name, value, p.b);
    if (name == "--c") return number(name, value, p.c);
    if (name == "--d") return number(name, value, p.d);
    if (name == "--x0") return number(name, value, p.x0);
    if (name == "--y0") return number(name, value, p.y0);
    if (name == "--window") {
      if (!range4(value, v4)) return wants(name, "XMIN,XMAX,YMIN,YMAX with XMIN < XMAX and YMIN < YMAX", value);
      p.xmin = v4[0], p.xmax = v4[1], p.ymin = v4[2], p.ymax = v4[3];
      return true;
    }
    if (name == "--region") {
      if (!range4(value, v4)) return wants(name, "AMIN,AMAX,BMIN,BMAX with AMIN < AMAX and BMIN < BMAX", value);
      o.amin = v4[0], o.amax = v4[1], o.bmin = v4[2], o.bmax = v4[3];
      return true;
    }
    if (name == "--colours") return colours(name, value);
    if (name == "--background")
      return read_background_option(value, p.background) || wants(name, "black or light-grey", value);
    if (name == "--size")
      return size(value, o.width, o.height) ||
             wants(name, "WIDTHxHEIGHT, each from 16 to " + std::to_string(largest_side) + ", or hd, 4k, 5k or 8k", value);
    if (name == "--look") return named(value, looks, o.look) || wants(name, "period or smooth", value);
    if (name == "--points") {
      if (!whole(value, 1, most_points, n))
        return wants(name, "a whole number from 1 to " + std::to_string(most_points), value);
      o.points = n;
      o.points_given = true;
      return true;
    }
    if (name == "--orbits") {
      if (!whole(value, 1, 1 << 24, n)) return wants(name, "a whole number from 1 to 16777216", value);
      o.orbits = static_cast<int>(n);
      o.orbits_given = true;
      return true;
    }
    if (name == "--supersample") {
      if (!whole(value, 1, largest_supersample, n))
        return wants(name, "a whole number from 1 to " + std::to_string(largest_supersample), value);
      o.supersample = static_cast<int>(n);
      o.supersample_given = true;
      return true;
    }
    if (name == "--brightness") return control(name, value, {0.01, 100, "0.01 to 100"}, o.tone.brightness, o.brightness_given);
    if (name == "--gamma") return control(name, value, {0.1, 10, "0.1 to 10"}, o.tone.gamma, o.gamma_given);
    if (name == "--vibrancy") return control(name, value, {0, 1, "0 to 1"}, o.tone.vibrancy, o.vibrancy_given);
    return fail("unknown option '" + name + "'");
  }

  // A ramp of the program's, the map, or a gradient of the user's own.
  bool colours(const std::string& name, const std::string& value) {
    o.gradient.clear();
    if (!value.empty() && value[0] == '#') {
      if (!parse_gradient(value, o.gradient))
        return wants(name, "#RRGGBB,#RRGGBB,... (2 to 256 colours, each # and six hex digits)", value);
      o.picture.colour_scheme = Blue;
      return true;
    }
    return read_colours_option(value, o.picture.colour_scheme) ||
           wants(name, "blue, grey, red-yellow, map or #RRGGBB,#RRGGBB,...", value);
  }

  struct Range {
    double low, high;
    const char* text;
  };
  // One of the smooth look's tone controls.
  bool control(const std::string& name, const std::string& value, const Range& range, double& out, bool& given) {
    double v = 0;
    if (!real(value, v) || v < range.low || v > range.high) return wants(name, std::string("a number from ") + range.text, value);
    out = v;
    given = true;
    return true;
  }

  bool apply_all(const Pairs& pairs) {
    for (const auto& [name, value] : pairs)
      if (!apply(name, value)) return false;
    return true;
  }
};

// Whether the window is fitted to the figure: when asked, and by default for the automatic
// pictures (--random, --last), whose fixed windows often leave the figure small or cut; and
// the tone controls kept to the look they change.
bool settle_framing_and_tone(Parser& parser, const Pairs& given, bool automatic, bool fit_given) {
  PosterOptions& o = parser.o;
  if (o.look == Look::Period && (o.brightness_given || o.gamma_given || o.vibrancy_given))
    return parser.fail("--brightness, --gamma and --vibrancy go with --look=smooth; the period look is one visit a shade");
  bool window_given = false;
  for (const auto& pair : given) window_given = window_given || pair.first == "--window";
  if (!fit_given) o.fit = automatic && !window_given && !is_map(o) ? default_fit_margin : -1;
  if (o.fit < 0 || !fit_given) return true;
  if (is_map(o)) return parser.fail("--fit is for attractors; a map shows its region as given");
  if (window_given) return parser.fail("--fit and --window both set the window: give one");
  return true;
}

void split(const std::string& argument, std::string& name, std::string& value, bool& has_value) {
  const auto equals = argument.find('=');
  has_value = equals != std::string::npos;
  name = argument.substr(0, equals);
  value = has_value ? argument.substr(equals + 1) : std::string();
}

// A poster's or the history's line as pairs; only picture options are taken from it.
bool line_pairs(const std::string& line, const std::string& source, Pairs& pairs, std::string& error) {
  std::istringstream words(line);
  std::string word, name, value;
  bool has_value = false;
  while (words >> word) {
    split(word, name, value, has_value);
    if (!has_value || !picture_option(name)) {
      error = "velmorix render: " + source + " holds '" + word + "', which is no picture option";
      return false;
    }
    pairs.emplace_back(name, value);
  }
  return true;
}

// The formula that decides the defaults: the last one named.
std::int16_t chosen_formula(const Pairs& base, const Pairs& given) {
  std::int16_t formula = Standard;
  for (const Pairs* pairs : {&base, &given})
    for (const auto& [name, value] : *pairs)
      if (name == "--formula") read_formula_option(value, formula);
  return formula;
}

double samples_of(const PosterOptions& o) {
  return static_cast<double>(o.width) * o.height * o.supersample * o.supersample;
}

bool names(const Pairs& pairs, const char* option) {
  for (const auto& pair : pairs)
    if (pair.first == option) return true;
  return false;
}

// The picture option, on the command line, that the other options cannot go with.
bool check_sources(Parser& parser, bool random, bool merging, const Pairs& base, const Pairs& given) {
  if (random && names(given, "--formula"))
    return parser.fail("--random chooses the formula with its constants and window: leave out --formula");
  if (!merging) return true;
  PosterOptions& o = parser.o;
  if (o.merge.empty()) return parser.fail("--merge wants the shares' files");
  if (o.share) return parser.fail("--merge and --share do not go together");
  if (random || !base.empty()) return parser.fail("the shares name the picture: --merge takes no --from, --last or --random");
  for (const auto& pair : given)
    if (!tone_option(pair.first))
      return parser.fail(pair.first + " is fixed by the shares; --merge may change only " + tone_list());
  o.merge_tone = given;
  return true;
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

// The formula's defaults, the search's choice, then the source's line and the command line's
// options over them.
bool build_picture(Parser& parser, bool random, std::int64_t seed, const Pairs& base, const Pairs& given) {
  PosterOptions& o = parser.o;
  load_defaults(o.picture, chosen_formula(base, given));
  if (random) {
    // Without a seed of its own, the clock's, as automatic mode takes it; the line keeps the picture.
    image = o.picture;  // what the search leaves alone stays as automatic mode has it: x0, y0
    choose_seeded_parameters(static_cast<std::uint16_t>(seed >= 0 ? seed : std::time(nullptr)));
    o.picture = image;
  }
  if (!parser.apply_all(base)) return false;
  // A poster's points were for its size: a redraw of another size keeps their density.
  const double base_samples = samples_of(o);
  const bool base_points = o.points_given;
  if (!parser.apply_all(given)) return false;
  if (base_points && !names(given, "--points") && samples_of(o) != base_samples)
    o.points = std::clamp<std::int64_t>(std::llround(static_cast<double>(o.points) * samples_of(o) / base_samples), 1,
                                        most_points);
  return true;
}

}  // namespace

bool is_map(const PosterOptions& o) { return o.picture.colour_scheme == LyapunovMap; }

bool parse_poster_options(const std::vector<std::string>& args, const PosterSources& sources, PosterOptions& o,
                          std::string& error) {
  o = PosterOptions{};
  Parser parser{o, error};
  Pairs base, given;
  bool random = false, merging = false, fit_given = false;
  std::int64_t seed = -1, last = 0;
  std::string name, value;
  bool has_value = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& argument = args[i];
    if (merging && argument.rfind("-", 0) != 0) {
      o.merge.push_back(argument);
      continue;
    }
    split(argument, name, value, has_value);
    if (name == "-o" || name == "--output") {
      if (!has_value) {
        if (i + 1 == args.size()) return parser.fail(name + " wants a file name");
        value = args[++i];
      }
      if (value.empty()) return parser.fail(name + " wants a file name");
      o.output = value;
    } else if (name == "--help" || name == "-h") {
      o.help = true;
    } else if (name == "--quiet" && !has_value) {
      o.quiet = true;
    } else if (name == "--merge" && !has_value) {
      merging = true;
    } else if (name == "--random" && !has_value) {
      if (!base.empty() || last) return parser.fail("--from, --last and --random name the picture: give one");
      random = true;
    } else if (name == "--seed") {
      if (!whole(value, 0, 65535, seed)) return parser.wants(name, "a whole number from 0 to 65535", value);
    } else if (name == "--threads") {
      std::int64_t n = 0;
      if (!whole(value, 1, 1024, n)) return parser.wants(name, "a whole number from 1 to 1024", value);
      o.threads = static_cast<int>(n);
    } else if (name == "--fit") {
      if (!parse_fit_margin(has_value, value, o.fit)) return parser.wants(name, "a margin in percent from 0 to 40, or none", value);
      fit_given = true;
    } else if (name == "--dpi") {
      std::int64_t n = 0;
      if (!whole(value, 1, 100000, n)) return parser.wants(name, "a whole number of pixels an inch from 1 to 100000", value);
      o.dpi = static_cast<int>(n);
    } else if (name == "--share") {
      const auto slash = value.find('/');
      std::int64_t share = 0, shares = 0;
      if (slash == std::string::npos || !whole(value.substr(slash + 1), 1, 1 << 20, shares) ||
          !whole(value.substr(0, slash), 1, shares, share))
        return parser.wants(name, "I/N with 1 <= I <= N", value);
      o.share = static_cast<int>(share);
      o.shares = static_cast<int>(shares);
    } else if (name == "--from" || name == "--last") {
      if (!base.empty() || random || last) return parser.fail("--from, --last and --random name the picture: give one");
      if (name == "--from") {
        if (!has_value || value.empty()) return parser.fail("--from wants a poster's file name");
        const std::string line = sources.read_from ? sources.read_from(value, error) : std::string();
        if (line.empty()) return false;
        if (!line_pairs(line, "'" + value + "'", base, error)) return false;
      } else {
        last = 1;
        if (has_value && !whole(value, 1, 1000, last)) return parser.wants(name, "a whole number from 1 to 1000", value);
      }
    } else if (name == "--history" || name == "--info") {
      if (!has_value && i + 1 < args.size() && name == "--info") value = args[++i];
      else if (!has_value || value.empty()) return parser.fail(name + " wants a file name");
      (name == "--history" ? o.history : o.info) = value;
    } else if (name == "--version" && !has_value) {
      o.version = true;
    } else if (has_value && picture_option(name)) {
      given.emplace_back(name, value);
    } else {
      return parser.fail(has_value || !picture_option(name) ? "unknown option '" + argument + "'"
                                                             : name + " wants a value (" + name + "=...)");
    }
  }
  if (o.help || o.version || !o.info.empty()) return true;
  if (last) {
    const std::string line = sources.read_last ? sources.read_last(o.history, static_cast<int>(last), error) : std::string();
    if (line.empty()) return false;
    if (!line_pairs(line, "the history", base, error)) return false;
  }
  if (seed >= 0 && !random) return parser.fail("--seed goes with --random");
  if (merging && fit_given) return parser.fail("--fit is fixed by the shares' window; --merge may change only " + tone_list());
  if (!check_sources(parser, random, merging, base, given)) return false;
  if (!build_picture(parser, random, seed, base, given)) return false;
  if (o.output.empty()) return parser.fail("-o FILE names the output");
  if (!settle_framing_and_tone(parser, given, random || last != 0, fit_given)) return false;
  if (is_map(o) && o.look == Look::Smooth) return parser.fail("--look=smooth is for attractors; a map has one look");
  if (!is_map(o) && o.look == Look::Period && o.supersample > 1)
    return parser.fail("--supersample goes with --look=smooth or a map; the period look is one visit a shade");
  return true;
}

bool apply_tone_options(const Pairs& tone, PosterOptions& o, std::string& error) {
  if (tone.empty()) return true;
  Parser parser{o, error};
  if (is_map(o)) return parser.fail("a map's bands are stacked as they are: --merge of a map takes no " + tone_list());
  if (!parser.apply_all(tone)) return false;
  if (is_map(o)) return parser.fail("the shares hold an attractor's counts, which --colours=map cannot show");
  if (o.look == Look::Period && o.supersample > 1)
    return parser.fail("the shares were counted " + std::to_string(o.supersample) + " x " +
                       std::to_string(o.supersample) + " a pixel, which --look=period cannot show");
  // The figures as the shares settled them, so that the merged poster's line names its points.
  o.points_given = o.orbits_given = true;
  return true;
}

std::string poster_line(const PosterOptions& o) {
  std::string line = picture_options(o.picture);
  const std::string scheme = " --colours=blue";  // what a gradient's picture names beneath it
  if (!o.gradient.empty() && line.find(scheme) != std::string::npos)
    line.replace(line.find(scheme), scheme.size(), " --colours=" + gradient_text(o.gradient));
  if (is_map(o) && (o.amin != -3 || o.amax != 3 || o.bmin != -3 || o.bmax != 3))
    line += " --region=" + exact_number(o.amin) + ',' + exact_number(o.amax) + ',' + exact_number(o.bmin) + ',' +
            exact_number(o.bmax);
  line += " --size=" + std::to_string(o.width) + 'x' + std::to_string(o.height);
  if (!is_map(o)) line += o.look == Look::Smooth ? " --look=smooth" : " --look=period";
  if (o.points_given) line += " --points=" + std::to_string(o.points);
  if (o.orbits_given) line += " --orbits=" + std::to_string(o.orbits);
  if (o.supersample_given) line += " --supersample=" + std::to_string(o.supersample);
  if (o.brightness_given) line += " --brightness=" + exact_number(o.tone.brightness);
  if (o.gamma_given) line += " --gamma=" + exact_number(o.tone.gamma);
  if (o.vibrancy_given) line += " --vibrancy=" + exact_number(o.tone.vibrancy);
  return line;
}

const char* render_usage() {
  return "usage: velmorix render [PICTURE] [POSTER] -o FILE.png\n"
         "       velmorix render --merge SHARES... [TONE] -o FILE.png\n"
         "       velmorix render --info POSTER.png\n"
         "The picture, as the summary screen names it (missing values take the dialogue's defaults):\n"
         "  --formula=standard|alpha|beta|gamma  --a=A --b=B --c=C --d=D  --x0=X --y0=Y\n"
         "  --window=XMIN,XMAX,YMIN,YMAX  --colours=blue|grey|red-yellow|map  --background=black|light-grey\n"
         "  --colours=#RRGGBB,#RRGGBB,... your own ramp, faintest first (2 to 256 colours)\n"
         "  --region=AMIN,AMAX,BMIN,BMAX  a map's (a, b) region, -3,3,-3,3 unless given\n"
         "  --random [--seed=N]           what automatic mode's search would choose (formula and all)\n"
         "  --from=POSTER.png             the picture and figures kept in a poster; at another size its\n"
         "                                --points keep their density (points a pixel)\n"
         "  --last[=N] [--history=FILE]   the automatic picture shown N pictures ago (1: the last)\n"
         "The poster:\n"
         "  --size=WxH|hd|4k|5k|8k        16x16 and up (4k); hd 1920x1080, 4k 3840x2160,\n"
         "                                5k 5120x2880, 8k 7680x4320\n"
         "  --dpi=N                       pixels an inch, kept in the PNG (pHYs)\n"
         "  --look=period|smooth          one shade a visit, 8-bit indexed; or log density, 16-bit RGB\n"
         "  --fit[=MARGIN|none]           the window framed on the figure, MARGIN % free\n"
         "                                (5); the default of --random and --last only\n"
         "  --brightness=B                smooth look: more of the figure lit (2)\n"
         "  --gamma=G                     smooth look: the faint parts lifted (2.2)\n"
         "  --vibrancy=V                  smooth look: 1 keeps the colours, 0 washes the\n"
         "                                faint parts pale (1)\n"
         "  --points=N  --orbits=N        the points of all orbits, and how many orbits share them\n"
         "  --supersample=N               N x N samples a pixel (smooth look and maps)\n"
         "  --threads=N  --share=I/N  --quiet\n"
         "  -o -                          the PNG to standard output (a pipe or a file, not a terminal)\n"
         "--merge takes only the tone of an attractor's shares: --look, --colours, --background.\n"
         "Exit status: 0 done, 2 bad input or nothing to draw, 4 the output could not be written.\n"
         "velmorix --help: the program itself (automatic mode, the window, headless runs).\n";
}
