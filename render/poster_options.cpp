#include "render/poster_options.h"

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

namespace {

constexpr int smallest_side = 16;
constexpr int largest_side = 1 << 20;
constexpr int largest_supersample = 16;

bool whole(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& value) {
  if (text.empty() || !(text[0] >= '0' && text[0] <= '9')) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0' && value >= low && value <= high;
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

const std::map<std::string, std::int16_t> formulas{
    {"standard", Standard}, {"alpha", Alpha}, {"beta", Beta}, {"gamma", Gamma}};
const std::map<std::string, std::int16_t> colour_names{
    {"blue", Blue}, {"grey", Grey}, {"red-yellow", RedYellow}, {"map", LyapunovMap}};
const std::map<std::string, std::int16_t> backgrounds{{"black", Black}, {"light-grey", LightGrey}};
const std::map<std::string, Look> looks{{"period", Look::Period}, {"smooth", Look::Smooth}};

// The options of one source (a poster's line, the history, the command line), in order.
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Only what a poster's line may hold: the picture and its figures.
bool picture_option(const std::string& name) {
  static const char* const names[] = {"--formula", "--a",      "--b",          "--c",      "--d",
                                      "--x0",      "--y0",     "--window",     "--colours", "--background",
                                      "--region",  "--size",   "--look",       "--points", "--orbits",
                                      "--supersample"};
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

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
    if (name == "--formula") return named(value, formulas, p.formula) || wants(name, "standard, alpha, beta or gamma", value);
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
    if (name == "--colours")
      return named(value, colour_names, p.colour_scheme) || wants(name, "blue, grey, red-yellow or map", value);
    if (name == "--background")
      return named(value, backgrounds, p.background) || wants(name, "black or light-grey", value);
    if (name == "--size")
      return size(value, o.width, o.height) ||
             wants(name, "WIDTHxHEIGHT, each from 16 to " + std::to_string(largest_side) + ", or hd, 4k, 5k or 8k", value);
    if (name == "--look") return named(value, looks, o.look) || wants(name, "period or smooth", value);
    if (name == "--points") {
      if (!whole(value, 1, std::int64_t{1} << 52, n)) return wants(name, "a whole number of at least 1", value);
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
    return fail("unknown option '" + name + "'");
  }

  bool apply_all(const Pairs& pairs) {
    for (const auto& [name, value] : pairs)
      if (!apply(name, value)) return false;
    return true;
  }
};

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
      if (name == "--formula") named(value, formulas, formula);
  return formula;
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

bool is_map(const PosterOptions& o) { return o.picture.colour_scheme == LyapunovMap; }

bool parse_poster_options(const std::vector<std::string>& args, const PosterSources& sources, PosterOptions& o,
                          std::string& error) {
  o = PosterOptions{};
  Parser parser{o, error};
  Pairs base, given;
  bool random = false, merging = false;
  std::int64_t seed = -1;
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
      random = true;
    } else if (name == "--seed") {
      if (!whole(value, 0, 65535, seed)) return parser.wants(name, "a whole number from 0 to 65535", value);
    } else if (name == "--threads") {
      std::int64_t n = 0;
      if (!whole(value, 1, 1024, n)) return parser.wants(name, "a whole number from 1 to 1024", value);
      o.threads = static_cast<int>(n);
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
      if (!base.empty() || random) return parser.fail("--from, --last and --random name the picture: give one");
      std::string line;
      if (name == "--from") {
        if (!has_value || value.empty()) return parser.fail("--from wants a poster's file name");
        line = sources.read_from ? sources.read_from(value, error) : std::string();
      } else {
        std::int64_t n = 1;
        if (has_value && !whole(value, 1, 1000, n)) return parser.wants(name, "a whole number from 1 to 1000", value);
        line = sources.read_last ? sources.read_last(static_cast<int>(n), error) : std::string();
      }
      if (line.empty()) return false;
      if (!line_pairs(line, name == "--from" ? "'" + value + "'" : "the history", base, error)) return false;
    } else if (has_value && picture_option(name)) {
      given.emplace_back(name, value);
    } else {
      return parser.fail(has_value || !picture_option(name) ? "unknown option '" + argument + "'"
                                                             : name + " wants a value (" + name + "=...)");
    }
  }
  if (o.help) return true;
  if (random && !base.empty()) return parser.fail("--from, --last and --random name the picture: give one");
  if (seed >= 0 && !random) return parser.fail("--seed goes with --random");
  load_defaults(o.picture, chosen_formula(base, given));
  if (random) {
    // Without a seed of its own, the clock's, as automatic mode takes it; the line keeps the picture.
    image = o.picture;  // what the search leaves alone stays as automatic mode has it: x0, y0
    choose_seeded_parameters(static_cast<std::uint16_t>(seed >= 0 ? seed : std::time(nullptr)));
    o.picture = image;
  }
  if (!parser.apply_all(base) || !parser.apply_all(given)) return false;
  if (merging) {
    if (o.merge.empty()) return parser.fail("--merge wants the shares' files");
    if (o.share) return parser.fail("--merge and --share do not go together");
  }
  if (o.output.empty()) return parser.fail("-o FILE names the output");
  if (is_map(o) && o.look == Look::Smooth) return parser.fail("--look=smooth is for attractors; a map has one look");
  if (!is_map(o) && o.look == Look::Period && o.supersample > 1)
    return parser.fail("--supersample goes with --look=smooth or a map; the period look is one visit a shade");
  return true;
}

std::string poster_line(const PosterOptions& o) {
  std::string line = picture_options(o.picture);
  if (is_map(o) && (o.amin != -3 || o.amax != 3 || o.bmin != -3 || o.bmax != 3))
    line += " --region=" + exact_number(o.amin) + ',' + exact_number(o.amax) + ',' + exact_number(o.bmin) + ',' +
            exact_number(o.bmax);
  line += " --size=" + std::to_string(o.width) + 'x' + std::to_string(o.height);
  if (!is_map(o)) line += o.look == Look::Smooth ? " --look=smooth" : " --look=period";
  if (o.points_given) line += " --points=" + std::to_string(o.points);
  if (o.orbits_given) line += " --orbits=" + std::to_string(o.orbits);
  if (o.supersample_given) line += " --supersample=" + std::to_string(o.supersample);
  return line;
}

const char* render_usage() {
  return "usage: velmorix render [PICTURE] [POSTER] -o FILE.png\n"
         "       velmorix render --merge SHARES... -o FILE.png\n"
         "The picture, as the summary screen names it (missing values take the dialogue's defaults):\n"
         "  --formula=standard|alpha|beta|gamma  --a=A --b=B --c=C --d=D  --x0=X --y0=Y\n"
         "  --window=XMIN,XMAX,YMIN,YMAX  --colours=blue|grey|red-yellow|map  --background=black|light-grey\n"
         "  --region=AMIN,AMAX,BMIN,BMAX  a map's (a, b) region, -3,3,-3,3 unless given\n"
         "  --random [--seed=N]           what automatic mode's search would choose\n"
         "  --from=POSTER.png             the picture and figures kept in a poster\n"
         "  --last[=N]                    the automatic picture shown N pictures ago (1: the last)\n"
         "The poster:\n"
         "  --size=WxH|hd|4k|5k|8k        16x16 and up (4k); hd 1920x1080, 4k 3840x2160,\n"
         "                                5k 5120x2880, 8k 7680x4320\n"
         "  --dpi=N                       pixels an inch, kept in the PNG (pHYs)\n"
         "  --look=period|smooth          one shade a visit, 8-bit indexed; or log density, 16-bit RGB\n"
         "  --points=N  --orbits=N        the points of all orbits, and how many orbits share them\n"
         "  --supersample=N               N x N samples a pixel (smooth look and maps)\n"
         "  --threads=N  --share=I/N  --quiet\n"
         "Exit status: 0 done, 2 bad input, 4 the output could not be written.\n";
}
