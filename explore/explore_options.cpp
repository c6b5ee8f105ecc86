/*
 * Reads the command line of the atlas into ExploreOptions and gives its usage text.
 * parse_explore_options handles the window, script and file options itself, and sets the view
 * options aside until the loop ends. read_start then hands those to render's parser and copies the
 * result into the start view. Checks that depend on several options come last, when the order of
 * the arguments no longer matters.
 */
#include <cstdlib>

#include "explore/explore_command.h"
#include "fractal/formula_defaults.h"
#include "platform/history.h"
#include "render/poster_options.h"

namespace {

constexpr int smallest_side = 64, largest_side = 8192;

// Reads a plain decimal number within low and high. The first character must be a digit because
// strtol would also take blanks and signs, and nine digits at most keep the value inside a 32-bit
// long.
bool whole(const std::string& text, long low, long high, long& value) {
  if (text.empty() || text[0] < '0' || text[0] > '9' || text.size() > 9) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return *end == '\0' && value >= low && value <= high;
}

// Splits at the first 'x', so "1280x720" gives 1280 and 720, while "640x480x2" fails because
// "480x2" is not a whole number. w and h keep their old values on failure.
bool size(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  long a = 0, b = 0;
  if (x == std::string::npos || !whole(text.substr(0, x), smallest_side, largest_side, a) ||
      !whole(text.substr(x + 1), smallest_side, largest_side, b))
    return false;
  w = static_cast<int>(a), h = static_cast<int>(b);
  return true;
}

bool start_option(const std::string& name) {
  for (const char* n : {"--formula", "--c", "--d", "--x0", "--y0", "--region", "--colours", "--background"})
    if (name == n) return true;
  return false;
}

// The start view through render's own reading of the same options, so that both agree.
bool read_start(const std::vector<std::string>& given, Start& start, std::string& error) {
  std::vector<std::string> args = given;
  // Gives render's parser an output name, which the atlas's own options do not carry; nothing here
  // reads it back.
  args.push_back("-o");
  args.push_back("-");
  PosterOptions o;
  if (!parse_poster_options(args, {}, o, error)) {
    const std::string prefix = "velmorix render: ";
    // Only a prefix at the very start is exchanged, so the user sees the command that was typed; a
    // message that begins otherwise passes unchanged.
    if (error.rfind(prefix, 0) == 0) error = "velmorix explore: " + error.substr(prefix.size());
    return false;
  }
  // A map scheme cannot colour the attractor pane, so it is refused here although render's parser
  // accepted it.
  if (o.picture.colour_scheme == LyapunovMap) {
    error = "velmorix explore: --colours names the attractor's colours: blue, grey or red-yellow (the map has its own)";
    return false;
  }
  View& v = start.view;
  v.formula = o.picture.formula, v.c = o.picture.c, v.d = o.picture.d, v.x0 = o.picture.x0, v.y0 = o.picture.y0;
  v.amin = o.amin, v.amax = o.amax, v.bmin = o.bmin, v.bmax = o.bmax;
  start.colours = o.picture.colour_scheme;
  start.background = o.picture.background;
  return true;
}

}  // namespace

const char* explore_usage() {
  return "usage: velmorix explore [VIEW] [--size=WxH] [--threads=N] [--stats]\n"
         "       velmorix explore --headless [VIEW] --size=WxH --events='...' --dump=DIR [--history=FILE]\n"
         "The view, in the words of velmorix render:\n"
         "  --formula=standard|alpha|beta|gamma  --c=C --d=D  --x0=X --y0=Y\n"
         "  --region=AMIN,AMAX,BMIN,BMAX  --colours=blue|grey|red-yellow  --background=black|light-grey\n"
         "Events: <move X,Y> <click X,Y> <rclick X,Y> <drag X1,Y1,X2,Y2> <wheel X,Y,N> <pinch X,Y,F>\n"
         "        <idle MS> <dump> <Esc> <Home> <Backspace> <Up> <Down> <Left> <Right> <F1> <lt> <space>,\n"
         "        and characters as themselves. Each dump writes NNNN.png and NNNN.txt in DIR.\n"
         "--posters=DIR: where s and m write their posters (the current folder).\n";
}

bool parse_explore_options(const std::vector<std::string>& args, ExploreOptions& o, std::string& error) {
  o = ExploreOptions{};
  std::vector<std::string> view;
  bool history_given = false;
  for (const std::string& arg : args) {
    // Splits at the first '=', so a value may hold more of them, as a path can. Without '=' the
    // name is the whole argument.
    const auto eq = arg.find('=');
    const std::string name = arg.substr(0, eq), value = eq == std::string::npos ? "" : arg.substr(eq + 1);
    long n = 0;
    // The plain flags ask for no '=', so "--headless=1" ends as an unknown option instead of being
    // taken as set.
    if (eq == std::string::npos && (arg == "--help" || arg == "-h")) {
      o.help = true;
    } else if (eq == std::string::npos && arg == "--headless") {
      o.headless = true;
    } else if (eq == std::string::npos && arg == "--stats") {
      o.stats = true;
    } else if (name == "--size" && eq != std::string::npos) {
      if (!size(value, o.width, o.height)) {
        error = "velmorix explore: --size wants WIDTHxHEIGHT, each from " + std::to_string(smallest_side) + " to " +
                std::to_string(largest_side) + ", not '" + value + "'";
        return false;
      }
    } else if (name == "--threads" && eq != std::string::npos) {
      if (!whole(value, 1, 1024, n)) {
        error = "velmorix explore: --threads wants a whole number from 1 to 1024, not '" + value + "'";
        return false;
      }
      o.threads = static_cast<int>(n);
    } else if ((name == "--events" || name == "--dump" || name == "--history" || name == "--posters") &&
               eq != std::string::npos) {
      (name == "--events" ? o.events : name == "--dump" ? o.dump : name == "--history" ? o.start.history
                                                                                         : o.start.posters) = value;
      history_given |= name == "--history";
    } else if (start_option(name) && eq != std::string::npos) {
      // Kept whole, name and value, since render's parser reads it again.
      view.push_back(arg);
    } else {
      error = "velmorix explore: unknown option '" + arg + "' (velmorix explore --help)";
      return false;
    }
  }
  // Help skips the checks below, so it works beside an incomplete set of options, though a bad
  // option in the loop is still reported first.
  if (o.help) return true;
  if (!o.headless && (!o.events.empty() || !o.dump.empty())) {
    error = "velmorix explore: --events and --dump go with --headless";
    return false;
  }
  if (o.headless && o.width == 0) o.width = 1280, o.height = 720;
  // A headless run keeps no history unless a file is named, so a script does not add to the user's
  // own.
  if (!o.headless && !history_given)
    o.start.history = host_history_path();
  if (!read_start(view, o.start, error)) return false;
  std::string why;
  // A width of 0 means the window is not open yet and its size is unknown, so the fit cannot be
  // tested here. At 1280x720 the view is tested against a map of 640x700.
  if (o.width > 0 && !view_fits(o.start.view, lay_out(o.width, o.height).map.w, lay_out(o.width, o.height).map.h, why)) {
    error = "velmorix explore: " + why;
    return false;
  }
  return true;
}
