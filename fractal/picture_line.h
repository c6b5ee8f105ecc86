#pragma once
// A picture as one line of `velmorix render` options: what the history keeps for every
// automatic picture and what a poster carries in its file. Values print in the shortest
// form that reads back to the same double.
#include <string>

#include "fractal/image_parameters.h"

// "--formula=gamma --a=-2.541705 --b=... --x0=0.1 --y0=0.1 --window=... --colours=blue
// --background=black"; a map (colour scheme LyapunovMap) gives its formula, the c and d it
// uses, x0, y0 and "--colours=map".
std::string picture_options(const ImageParameters& p);

// The lower-case names of the options: "standard", "blue", "red-yellow", "light-grey" ...
const char* formula_option_name(std::int16_t formula);
const char* colours_option_name(std::int16_t colour_scheme);
const char* background_option_name(std::int16_t background);
// The value a name stands for; false for a name that is none of them.
bool read_formula_option(const std::string& name, std::int16_t& formula);
bool read_colours_option(const std::string& name, std::int16_t& colour_scheme);
bool read_background_option(const std::string& name, std::int16_t& background);

// The shortest decimal text that reads back to `value` exactly.
std::string exact_number(double value);

