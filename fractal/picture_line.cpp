/*
 * Turns a picture's parameters into one line of options. picture_options appends them in a fixed
 * order through the two add overloads, leaving out what a map or the formula has no use for.
 * Numbers pass through exact_number, and stored codes become names, with a default for codes out
 * of range.
 */
#include "fractal/picture_line.h"

#include <cstdio>
#include <cstdlib>

namespace {

void add(std::string& line, const char* name, double value) {
  line += line.empty() ? "--" : " --";
  line += name;
  line += '=';
  line += exact_number(value);
}

void add(std::string& line, const char* name, const char* value) {
  line += line.empty() ? "--" : " --";
  line += name;
  line += '=';
  line += value;
}

}  // namespace

std::string exact_number(double value) {
  // The fewest digits that read back to the same bits; 17 always do.
  char text[32];
  // 0.1 stops at one digit, while 1.0/3 needs 16. A NaN never compares equal, so it runs through
  // all 17 and still comes back as text.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

const char* formula_option_name(std::int16_t formula) {
  static const char* const names[] = {"standard", "alpha", "beta", "gamma"};
  return formula >= Standard && formula <= Gamma ? names[formula - 1] : "standard";
}

const char* colours_option_name(std::int16_t colour_scheme) {
  static const char* const names[] = {"blue", "grey", "red-yellow", "map"};
  return colour_scheme >= Blue && colour_scheme <= LyapunovMap ? names[colour_scheme - 1] : "blue";
}

const char* background_option_name(std::int16_t background) {
  return background == LightGrey ? "light-grey" : "black";
}

std::string picture_options(const ImageParameters& p) {
  const bool map = p.colour_scheme == LyapunovMap;
  std::string line;
  add(line, "formula", formula_option_name(p.formula));
  if (!map) {
    add(line, "a", p.a);
    add(line, "b", p.b);
  }
  if (formula_uses_c(p.formula)) add(line, "c", p.c);
  if (formula_uses_d(p.formula)) add(line, "d", p.d);
  add(line, "x0", p.x0);
  add(line, "y0", p.y0);
  if (!map) {
    // Four numbers share this option, so it bypasses add; the leading space is right because the
    // formula already stands in the line.
    line += " --window=" + exact_number(p.xmin) + ',' + exact_number(p.xmax) + ',' + exact_number(p.ymin) + ',' +
            exact_number(p.ymax);
  }
  add(line, "colours", colours_option_name(p.colour_scheme));
  if (!map) add(line, "background", background_option_name(p.background));
  return line;
}
