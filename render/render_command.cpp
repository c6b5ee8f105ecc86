/*
 * Runs the command from its arguments to its exit status. render_main hands the parser two
 * readers, one for a poster's line and one for the history's, which report failure as an empty
 * string with a message in `error`. Help, version and --info are answered on stdout, and --merge
 * goes its own way before anything is settled. A new poster is fitted, settled, checked against
 * its shares and the memory, and drawn, in that order, because settling copies the window and the
 * share check needs the settled orbits.
 */
#include "render/render_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/history.h"  // where automatic mode keeps its pictures: a path, no machine
#include "platform/partial_file.h"
#include "platform/version.h"
#include "render/counts_file.h"
#include "render/fit.h"
#include "render/png_file.h"
#include "render/poster.h"
#include "render/render_usage.h"

namespace {

std::string poster_parameters(const std::string& path, std::string& error) {
  std::string parameters;
  if (!read_png_parameters(path, parameters, error)) return {};
  // A map's band keeps its share; the picture is the whole poster's.
  const auto share = parameters.rfind(" --share=");
  // Everything from the last " --share=" on is dropped: a band's "--size=3840x2160 --share=2/8"
  // gives back "--size=3840x2160".
  return share == std::string::npos ? parameters : parameters.substr(0, share);
}

// The history's line of the picture shown n pictures ago: --history's file, else automatic
// mode's own in the window.
std::string history_parameters(const std::string& history, int n, std::string& error) {
  const std::string path =
      !history.empty() ? history : host_history_path();
  std::vector<std::string> lines;
  std::string reason;
  // With no path at all nothing is read, and the empty list leads to the message about too few
  // pictures.
  if (!path.empty() && !history_read(path, lines, reason)) {
    error = "velmorix render: cannot read the history " + path + ": " + reason;
    return {};
  }
  if (static_cast<int>(lines.size()) < n) {
    error = "velmorix render: " + (path.empty() ? std::string("the history") : path) + " holds " +
            std::to_string(lines.size()) + " picture" + (lines.size() == 1 ? "" : "s") +
            ", not the one of --last=" + std::to_string(n);
    return {};
  }
  // The newest picture is the last line: of 5 lines, n = 1 takes index 4 and n = 2 index 3. The
  // parser keeps n at 1 or more and the test above keeps it within the list.
  return lines[lines.size() - n];
}

// --info: the line a poster keeps, or a share's counts file's.
int print_info(const std::string& path) {
  std::string line, error;
  // The file is tried as a PNG first and as a counts file second; if it is neither, the PNG
  // reader's message is the one shown.
  if (!read_png_parameters(path, line, error)) {
    CountsHeader header;
    std::string counts_error;
    if (!read_counts_file(path, header, nullptr, counts_error)) return poster_failure(error, render_bad_input);
    line = header.parameters + " --share=" + std::to_string(header.share) + '/' + std::to_string(header.shares);
  }
  std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace

int poster_failure(const std::string& error, int status) {
  const char* prefix = "velmorix render: ";
  // Some messages, such as those of history_parameters, already carry the prefix, and it must not
  // appear twice.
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
  if (o.version) {
    std::puts("velmorix " VELMORIX_VERSION);
    return 0;
  }
  if (!o.info.empty()) return print_info(o.info);
  if (o.output == "-" && ::isatty(STDOUT_FILENO))
    return poster_failure("-o - writes the PNG to standard output, which is a terminal here: redirect it, or name a file",
                          render_bad_input);
  remove_partial_file_on_signals();
  if (!o.merge.empty()) return merge_shares(o);
  fit_poster(o);
  settle_poster(o);
  // A map is cut by rows and an attractor by orbits. Orbits left to the default are 0 until
  // settle_poster: 1000000 points give 15 of them, so 16 shares are refused.
  const int pieces = is_map(o) ? o.height : o.orbits;
  if (o.shares > pieces) {
    std::fprintf(stderr, "velmorix render: %d shares of %d %s leave some empty: give at most %d\n", o.shares, pieces,
                 is_map(o) ? "rows" : "orbits", pieces);
    return render_bad_input;
  }
  if (!poster_fits_memory(o, error)) return poster_failure(error, render_bad_input);
  return is_map(o) ? draw_map_poster(o) : draw_attractor_poster(o);
}
