/*
 * Turns a picture's parameters into one line of --name=value options and maps option names to
 * their numeric values and back. picture_options assembles the line through the two add overloads,
 * one for numbers and one for names. Colour and background names are looked up in local tables,
 * formula names in formula_rows, and the same tables serve both directions, so a name written here
 * reads back to the value it came from.
 */
#include "fractal/picture_line.h"

#include <cstdio>
#include <cstdlib>

#include "fractal/formula_defaults.h"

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
  // 0.25 gives "0.2" at one digit, which reads back differently, then "0.25" at two, which ends
  // the loop. A NaN equals nothing, itself included, so it runs through all 17 and keeps the last
  // text.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

namespace {

struct OptionName {
  const char* name;
  std::int16_t value;
};

// The first of each table is what a value out of range is written as.
constexpr OptionName colour_names[] = {{"blue", Blue}, {"grey", Grey}, {"red-yellow", RedYellow}, {"map", LyapunovMap}};
constexpr OptionName background_names[] = {{"black", Black}, {"light-grey", LightGrey}};

template <std::size_t N>
const char* name_of(const OptionName (&names)[N], std::int16_t value) {
  for (const OptionName& n : names)
    if (n.value == value) return n.name;
  return names[0].name;
}

// On an unknown name `value` is left as it was, so a caller's default survives.
template <std::size_t N>
bool value_of(const OptionName (&names)[N], const std::string& name, std::int16_t& value) {
  for (const OptionName& n : names)
    if (name == n.name) {
      value = n.value;
      return true;
    }
  return false;
}

}  // namespace

const char* formula_option_name(std::int16_t formula) {
  const FormulaRow* row = formula_row(formula);
  return (row ? *row : formula_rows[0]).option;
}

const char* colours_option_name(std::int16_t colour_scheme) { return name_of(colour_names, colour_scheme); }

const char* background_option_name(std::int16_t background) { return name_of(background_names, background); }

bool read_formula_option(const std::string& name, std::int16_t& formula) {
  for (const FormulaRow& row : formula_rows)
    if (name == row.option) {
      formula = row.formula;
      return true;
    }
  return false;
}

bool read_colours_option(const std::string& name, std::int16_t& colour_scheme) {
  return value_of(colour_names, name, colour_scheme);
}

bool read_background_option(const std::string& name, std::int16_t& background) {
  return value_of(background_names, name, background);
}

std::string picture_options(const ImageParameters& p) {
  // A colour scheme outside the table does not count as a map: it is written as blue, with the
  // full set of options.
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
    // The leading space is fixed because the formula is already on the line; the order is xmin,
    // xmax, ymin, ymax.
    line += " --window=" + exact_number(p.xmin) + ',' + exact_number(p.xmax) + ',' + exact_number(p.ymin) + ',' +
            exact_number(p.ymax);
  }
  add(line, "colours", colours_option_name(p.colour_scheme));
  if (!map) add(line, "background", background_option_name(p.background));
  return line;
}
