#pragma once
// What --merge may take: the shares fix the picture, its size and its points, so only what
// changes how an attractor's counts are shown may be given, and is laid over the shares'.
#include <string>

#include "render/picture_options.h"

// The tone options, as a message lists them.
std::string tone_option_list();

// The rules of --merge on the command line: the shares' files, no other source of the picture,
// and only tone options in `given`, which are kept in o.merge_tone.
bool check_merge_options(bool random, const OptionPairs& base, const OptionPairs& given, PosterOptions& o,
                         std::string& error);

// Lays --merge's tone options over a share's settled options: only how the counts are shown
// changes, never what was counted. False with a message for what the shares cannot show.
bool apply_tone_options(const OptionPairs& tone, PosterOptions& o, std::string& error);
