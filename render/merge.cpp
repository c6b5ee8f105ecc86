// --merge: the shares of one poster put together into the poster.
#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "render/counts_file.h"
#include "render/merge_options.h"
#include "render/png_file.h"
#include "render/poster.h"

namespace {

int failed(const std::string& error) { return poster_failure(error, render_bad_input); }

// "LINE --share=I/N" into LINE, I and N.
bool band_share(const std::string& parameters, std::string& line, int& share, int& shares) {
  // The last occurrence, as the drawing code adds the share at the end of the line.
  const auto at = parameters.rfind(" --share=");
  if (at == std::string::npos) return false;
  line = parameters.substr(0, at);
  return std::sscanf(parameters.c_str() + at, " --share=%d/%d", &share, &shares) == 2 && share >= 1 &&
         share <= shares;
}

// The options of a share's line, with the merge's output.
bool options_of(const std::string& line, const PosterOptions& merge, PosterOptions& o, std::string& error) {
  // The line is cut at white space, so an option's value with a space in it would not survive. The
  // line carries no output, so the merge's own is added.
  std::vector<std::string> args;
  std::istringstream words(line);
  for (std::string word; words >> word;) args.push_back(word);
  args.push_back("-o");
  args.push_back(merge.output);
  if (!parse_poster_options(args, {}, o, error)) return false;
  // How the merge runs and its resolution come from its own command line, not from the shares. The
  // tone options go on after settle_poster, since they are laid over settled options.
  o.threads = merge.threads;
  o.dpi = merge.dpi;
  o.quiet = merge.quiet;
  settle_poster(o);
  return apply_tone_options(merge.merge_tone, o, error);
}

int merge_bands(const PosterOptions& merge) {
  std::string error, base;
  // Ordered by share number, so the files may be named in any order and are still stacked from the
  // top down.
  std::map<int, std::string> bands;
  int count = 0;
  for (const std::string& path : merge.merge) {
    std::string parameters, line;
    int share = 0, shares = 0;
    if (!read_png_parameters(path, parameters, error)) return failed(error);
    if (!band_share(parameters, line, share, shares)) return failed("velmorix render: " + path + " is no share of a poster");
    // The first file sets the line and the number of shares that the others must match.
    if (base.empty()) base = line, count = shares;
    if (line != base || shares != count) return failed("velmorix render: " + path + " is a share of another poster");
    if (!bands.emplace(share, path).second) return failed("velmorix render: share " + std::to_string(share) + " comes twice");
  }
  // The numbers are distinct and lie between 1 and count, so having count of them means that none
  // is missing.
  if (static_cast<int>(bands.size()) != count)
    return failed("velmorix render: " + std::to_string(count - static_cast<int>(bands.size())) + " of the " +
                  std::to_string(count) + " shares are missing");
  PosterOptions o;
  if (!options_of(base, merge, o, error)) return failed(error);
  PngHeader header;
  PngFile out;
  bool opened = false;
  std::vector<std::uint8_t> row;
  for (const auto& [share, path] : bands) {
    PngReader band;
    PngHeader part;
    if (!band.open(path, part, error)) return failed(error);
    if (opened && (part.width != header.width || part.kind != header.kind))
      return failed("velmorix render: " + path + " is a share of another poster");
    if (!opened) {
      // The first band lends its width, kind and palette; the height becomes the whole poster's,
      // and the parameters lose their share, as if the poster had been drawn in one go.
      header = part;
      header.height = o.height;
      header.parameters = base;
      if (o.dpi) header.dpi = o.dpi;  // else the shares' own
      if (!out.open(merge.output, header, error, poster_threads(merge))) return poster_failure(error, render_output_failed);
      opened = true;
      // Sized once: the check above holds later bands to the same width and kind, hence to the
      // same row length.
      row.resize(png_row_bytes(part));
    }
    for (int r = 0; r < part.height; ++r) {
      if (!band.read_row(row.data(), error)) return failed(error);
      if (!out.write_row(row.data(), error)) return poster_failure(error, render_output_failed);
    }
  }
  if (!out.commit(error)) return poster_failure(error, render_output_failed);
  return 0;
}

}  // namespace

// The first file decides the kind of merge: if PNG parameters can be read from it, the shares are
// a map's bands, otherwise it must be a counts file. Needs at least one file, which
// check_merge_options sees to.
int merge_shares(const PosterOptions& merge) {
  std::string parameters, error;
  if (read_png_parameters(merge.merge.front(), parameters, error)) return merge_bands(merge);
  CountsHeader header;
  // With no grid passed, only the header is read, enough to learn the options before memory is
  // taken for the counts. A failure here replaces the message from the PNG attempt.
  if (!read_counts_file(merge.merge.front(), header, nullptr, error)) return failed(error);
  PosterOptions o;
  if (!options_of(header.parameters, merge, o, error)) return failed(error);
  return merge_attractor_shares(o, header.parameters, merge.merge);
}
