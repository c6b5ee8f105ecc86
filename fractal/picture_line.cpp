#include "fractal/picture_line.h"

#include <charconv>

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
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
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
    line += " --window=" + exact_number(p.xmin) + ',' + exact_number(p.xmax) + ',' + exact_number(p.ymin) + ',' +
            exact_number(p.ymax);
  }
  add(line, "colours", colours_option_name(p.colour_scheme));
  if (!map) add(line, "background", background_option_name(p.background));
  return line;
}

std::string picture_history_path(const char* state_home, const char* home) {
  std::string base;
  if (state_home && *state_home == '/') {
    base = state_home;
  } else if (home && *home) {
    base = std::string(home) + "/.local/state";
  } else {
    return {};
  }
  return base + "/velmorix/history";
}
