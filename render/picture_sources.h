#pragma once
// Where a poster's picture comes from: the formula's defaults, automatic mode's search, a
// poster's or the history's line, and the command line's options over them; and whether its
// window is framed on the figure.
#include <cstdint>
#include <string>

#include "render/picture_options.h"

// A poster's or the history's line as pairs; only picture options are taken from it. `source`
// names it in the message.
bool line_pairs(const std::string& line, const std::string& source, OptionPairs& pairs, std::string& error);

bool names_option(const OptionPairs& pairs, const char* option);

// The formula's defaults, the search's choice from `seed` (below 0 the clock's) when `random`,
// then `base` (a poster's or the history's options) and `given` (the command line's) over them.
bool build_picture(bool random, std::int64_t seed, const OptionPairs& base, const OptionPairs& given, PosterOptions& o,
                   std::string& error);

// Whether the window is fitted to the figure: when asked, and by default for the automatic
// pictures (--random, --last), whose fixed windows often leave the figure small or cut.
bool settle_framing(const OptionPairs& given, bool automatic, bool fit_given, PosterOptions& o, std::string& error);
