#include "render/render_command.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/history.h"  // where automatic mode keeps its pictures: a path, no machine
#include "render/png_file.h"
#include "render/poster.h"

namespace {

std::string poster_parameters(const std::string& path, std::string& error) {
  std::string parameters;
  if (!read_png_parameters(path, parameters, error)) return {};
  // A map's band keeps its share; the picture is the whole poster's.
  const auto share = parameters.rfind(" --share=");
  return share == std::string::npos ? parameters : parameters.substr(0, share);
}

// The history's line of the picture shown n pictures ago.
std::string history_parameters(int n, std::string& error) {
  const std::string path = default_history_path(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  if (static_cast<int>(lines.size()) < n) {
    error = "velmorix render: " + (path.empty() ? std::string("the history") : path) + " holds " +
            std::to_string(lines.size()) + " picture" + (lines.size() == 1 ? "" : "s") +
            ", not the one of --last=" + std::to_string(n);
    return {};
  }
  return lines[lines.size() - n];
}

}  // namespace

int poster_failure(const std::string& error, int status) {
  const char* prefix = "velmorix render: ";
  std::fprintf(stderr, "%s%s\n", error.rfind(prefix, 0) == 0 ? "" : prefix, error.c_str());
  return status;
}

int render_main(const std::vector<std::string>& args) {
  PosterOptions o;
  std::string error;
  if (!parse_poster_options(args, {poster_parameters, history_parameters}, o, error))
    return poster_failure(error, render_bad_input);
  if (o.help) {
    std::fputs(render_usage(), stdout);
    return 0;
  }
  remove_partial_file_on_signals();
  if (!o.merge.empty()) return merge_shares(o);
  settle_poster(o);
  const int pieces = is_map(o) ? o.height : o.orbits;
  if (o.shares > pieces) {
    std::fprintf(stderr, "velmorix render: %d shares of %d %s leave some empty: give at most %d\n", o.shares, pieces,
                 is_map(o) ? "rows" : "orbits", pieces);
    return render_bad_input;
  }
  if (!poster_fits_memory(o, error)) return poster_failure(error, render_bad_input);
  return is_map(o) ? draw_map_poster(o) : draw_attractor_poster(o);
}
