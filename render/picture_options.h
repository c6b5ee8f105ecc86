#pragma once
// The options that name the picture and its figures: all that a poster's line may hold, read
// from the line, the history's or the command line alike.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "render/poster_options.h"

constexpr std::int64_t most_points = std::int64_t{1} << 52;

// The options of one source (a poster's line, the history, the command line), in order.
using OptionPairs = std::vector<std::pair<std::string, std::string>>;

bool is_picture_option(const std::string& name);

// Lays each option over `o` in turn; false with a message naming the first bad one.
bool apply_picture_options(const OptionPairs& pairs, PosterOptions& o, std::string& error);
