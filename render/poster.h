#pragma once
// Drawing a poster once its options are settled: a map's rows straight into the PNG, an
// attractor's counts tone-mapped into it, or a share's counts into a counts file.
#include <cstdint>
#include <string>
#include <vector>

#include "render/poster_options.h"

// Exit statuses of the command.
constexpr int render_bad_input = 2;
constexpr int render_output_failed = 4;

// Says `error` on stderr as the command's one line, and gives `status` back.
int poster_failure(const std::string& error, int status);

// The colour table a poster of this scheme is shown with, widened to 8 bits as the monitor
// shows the DAC's 6 (v << 2 | v >> 4, so 63 is 255).
void poster_palette(std::int16_t colour_scheme, std::int16_t background, std::uint8_t out[256][3]);
// The same with a gradient of the user's in place of the ramp, from the first visit's shade on.
void gradient_palette(const Gradient& gradient, std::int16_t background, std::uint8_t out[256][3]);

// The figures left to the defaults, and the window or region widened to the poster's aspect.
void settle_poster(PosterOptions& o);
int poster_threads(const PosterOptions& o);  // --threads, else one per hardware thread
// False with a message when the poster's memory exceeds what the machine (or its memory
// cgroup) has: drawing it or a share of it, or putting an attractor's shares together.
bool poster_fits_memory(const PosterOptions& o, std::string& error);
bool merged_poster_fits_memory(const PosterOptions& o, std::string& error);

int draw_map_poster(const PosterOptions& o);        // the whole map, or its band of --share
int draw_attractor_poster(const PosterOptions& o);  // the PNG, or a share's counts file
int merge_shares(const PosterOptions& o);           // --merge
// An attractor's shares, each with the options `line`, checked against each other and put
// together with the tone of `o`: the same bytes as the poster drawn in one process.
int merge_attractor_shares(const PosterOptions& o, const std::string& line, const std::vector<std::string>& files);
