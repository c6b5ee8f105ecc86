/*
 * Lays option pairs over a PosterOptions. apply_picture_options walks the pairs in order, apply
 * takes the names that mostly set the picture's own parameters, and apply_figure takes the rest
 * and refuses a name neither knows. A value goes through a reader, and one that can't be used is
 * reported with the form the option wants. Fields are changed in place, so a later pair overrides
 * an earlier one, and a failure leaves the pairs before it applied.
 */
#include "render/picture_options.h"

#include <map>

#include "fractal/picture_line.h"
#include "graphics/palette.h"
#include "render/option_values.h"

namespace {

constexpr int largest_supersample = 16;

const std::map<std::string, Look> looks{{"period", Look::Period}, {"smooth", Look::Smooth}};

// Both bounds are allowed values. The text repeats them for the error message and is not derived
// from them, so change the two together.
struct Range {
  double low, high;
  const char* text;
};

// One of the smooth look's tone controls.
bool control(const std::string& name, const std::string& value, const Range& range, double& out, bool& given,
             std::string& error) {
  // Read into a local, so that a refused value leaves the setting and its flag as they were.
  double v = 0;
  if (!read_real(value, v) || v < range.low || v > range.high)
    return option_wants(error, name, std::string("a number from ") + range.text, value);
  out = v;
  given = true;
  return true;
}

// A ramp of the program's, the map, or a gradient of the user's own.
bool colours(const std::string& name, const std::string& value, PosterOptions& o, std::string& error) {
  // Cleared for every value, so that a ramp or map named later replaces a gradient from an earlier
  // pair: the line's gradient followed by "--colours grey" ends with the ramp alone.
  o.gradient.clear();
  if (!value.empty() && value[0] == '#') {
    if (!parse_gradient(value, o.gradient))
      return option_wants(error, name, "#RRGGBB,#RRGGBB,... (2 to 256 colours, each # and six hex digits)", value);
    // The gradient also resets the scheme, so that a scheme chosen by an earlier pair does not
    // stay set beside it.
    o.picture.colour_scheme = Blue;
    return true;
  }
  return read_colours_option(value, o.picture.colour_scheme) ||
         option_wants(error, name, "blue, grey, red-yellow, map or #RRGGBB,#RRGGBB,...", value);
}

// A whole-number figure, marked as given.
template <class T>
bool figure(const std::string& name, const std::string& value, std::int64_t high, T& out, bool& given,
            std::string& error) {
  std::int64_t n = 0;
  // The cast below is unchecked: `high` is what keeps the number inside T, so raising a limit
  // needs a field wide enough for it.
  if (!read_whole(value, 1, high, n)) return option_wants(error, name, "a whole number from 1 to " + std::to_string(high), value);
  out = static_cast<T>(n);
  given = true;
  return true;
}

bool number(const std::string& name, const std::string& value, double& out, std::string& error) {
  return read_real(value, out) || option_wants(error, name, "a number", value);
}

bool range(const std::string& name, const std::string& value, const char* what, double& lo0, double& hi0, double& lo1,
           double& hi1, std::string& error) {
  // The four numbers are read before one is stored, so a bad value leaves the old range whole.
  // "-2,2,-1,1" gives lo0 -2, hi0 2, lo1 -1 and hi1 1.
  double v[4];
  if (!read_range4(value, v)) return option_wants(error, name, what, value);
  lo0 = v[0], hi0 = v[1], lo1 = v[2], hi1 = v[3];
  return true;
}

// The figures of the poster: its size, look, points and tone.
bool apply_figure(const std::string& name, const std::string& value, PosterOptions& o, std::string& error) {
  if (name == "--size")
    return read_size(value, o.width, o.height) ||
           option_wants(error, name, "WIDTHxHEIGHT, each from 16 to " + std::to_string(largest_side) + ", or hd, 4k, 5k or 8k",
                        value);
  if (name == "--look") return read_named(value, looks, o.look) || option_wants(error, name, "period or smooth", value);
  if (name == "--points") return figure(name, value, most_points, o.points, o.points_given, error);
  // At most 16777216 orbits.
  if (name == "--orbits") return figure(name, value, 1 << 24, o.orbits, o.orbits_given, error);
  if (name == "--supersample") return figure(name, value, largest_supersample, o.supersample, o.supersample_given, error);
  if (name == "--brightness")
    return control(name, value, {0.01, 100, "0.01 to 100"}, o.tone.brightness, o.brightness_given, error);
  if (name == "--gamma") return control(name, value, {0.1, 10, "0.1 to 10"}, o.tone.gamma, o.gamma_given, error);
  if (name == "--vibrancy") return control(name, value, {0, 1, "0 to 1"}, o.tone.vibrancy, o.vibrancy_given, error);
  // The end of the chain: a name matched neither in apply nor above.
  return option_failure(error, "unknown option '" + name + "'");
}

// One picture option or figure.
bool apply(const std::string& name, const std::string& value, PosterOptions& o, std::string& error) {
  ImageParameters& p = o.picture;
  if (name == "--formula")
    return read_formula_option(value, p.formula) || option_wants(error, name, "standard, alpha, beta or gamma", value);
  if (name == "--a") return number(name, value, p.a, error);
  if (name == "--b") return number(name, value, p.b, error);
  if (name == "--c") return number(name, value, p.c, error);
  if (name == "--d") return number(name, value, p.d, error);
  if (name == "--x0") return number(name, value, p.x0, error);
  if (name == "--y0") return number(name, value, p.y0, error);
  if (name == "--window")
    return range(name, value, "XMIN,XMAX,YMIN,YMAX with XMIN < XMAX and YMIN < YMAX", p.xmin, p.xmax, p.ymin, p.ymax,
                 error);
  // Unlike the window, the region is kept in the poster's options, not in the picture's
  // parameters.
  if (name == "--region")
    return range(name, value, "AMIN,AMAX,BMIN,BMAX with AMIN < AMAX and BMIN < BMAX", o.amin, o.amax, o.bmin, o.bmax,
                 error);
  if (name == "--colours") return colours(name, value, o, error);
  if (name == "--background")
    return read_background_option(value, p.background) || option_wants(error, name, "black or light-grey", value);
  return apply_figure(name, value, o, error);
}

}  // namespace

// This list must hold the same names as apply and apply_figure together. A name missing here is
// refused by line_pairs though it could be applied; one found only here passes that check and then
// fails as unknown.
bool is_picture_option(const std::string& name) {
  static const char* const names[] = {"--formula", "--a",      "--b",          "--c",      "--d",
                                      "--x0",      "--y0",     "--window",     "--colours", "--background",
                                      "--region",  "--size",   "--look",       "--points", "--orbits",
                                      "--supersample", "--brightness", "--gamma", "--vibrancy"};
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

bool apply_picture_options(const OptionPairs& pairs, PosterOptions& o, std::string& error) {
  for (const auto& [name, value] : pairs)
    if (!apply(name, value, o, error)) return false;
  return true;
}
