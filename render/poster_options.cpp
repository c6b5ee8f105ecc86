// The command line of `velmorix render`: the options of the command itself here, the picture's
// in picture_options, where it comes from in picture_sources, --merge's in merge_options.
#include "render/poster_options.h"

#include "fractal/picture_line.h"
#include "graphics/palette.h"
#include "render/fit.h"
#include "render/merge_options.h"
#include "render/option_values.h"
#include "render/picture_sources.h"

namespace {

// The command line as it is read, one argument at a time.
struct CommandLine {
  // The references reach straight into parse_poster_options' arguments, so a failed parse leaves o
  // partly filled, and the object must not outlive that call.
  const std::vector<std::string>& args;
  const PosterSources& sources;
  PosterOptions& o;
  std::string& error;
  // Kept apart until settle, because the rules for --merge and --formula look at what was typed
  // and not at what a poster's line brought along.
  OptionPairs base{}, given{};  // a poster's or the history's line; the command line's picture options
  bool random = false, merging = false, fit_given = false;
  // Both defaults mean "not given": 0 is a seed one may ask for, so seed starts at -1, while
  // --last counts from 1 and leaves 0 free.
  std::int64_t seed = -1, last = 0;
  // A member and not a loop variable, since output and file_option step it when they take the next
  // argument as their value; the loop in parse_poster_options then goes on behind it.
  std::size_t i = 0;

  bool fail(const std::string& message) { return option_failure(error, message); }
  bool wants(const std::string& name, const std::string& what, const std::string& value) {
    return option_wants(error, name, what, value);
  }
  // The range starts at 1, so the 0 that stands for a default in threads and dpi can only come
  // from leaving the option out. `high` must fit an int for the cast.
  bool whole(const std::string& name, const std::string& value, std::int64_t high, const char* what, int& out) {
    std::int64_t n = 0;
    if (!read_whole(value, 1, high, n)) return wants(name, what, value);
    out = static_cast<int>(n);
    return true;
  }

  // -o FILE or -o=FILE.
  bool output(const std::string& name, bool has_value, std::string value) {
    // The next argument is taken as it stands, even one that begins with a dash, which is how `-o
    // -` gets its name.
    if (!has_value) {
      if (i + 1 == args.size()) return fail(name + " wants a file name");
      value = args[++i];
    }
    if (value.empty()) return fail(name + " wants a file name");
    o.output = value;
    return true;
  }

  // --from, --last and --random: where the picture comes from, one of them.
  bool source(const std::string& name, bool has_value, const std::string& value) {
    // A filled base is the sign that --from was read, as --from is the only one of the three to
    // fill it while arguments are still being read.
    const bool named = !base.empty() || last || (random && name != "--random");  // --random twice is --random
    if (named) return fail("--from, --last and --random name the picture: give one");
    if (name == "--random") return random = true;
    if (name == "--last") {
      // A bare --last means 1. Only the number is kept here and settle reads the history, because
      // --history may still follow on the command line.
      last = 1;
      return !has_value || read_whole(value, 1, 1000, last) || wants(name, "a whole number from 1 to 1000", value);
    }
    if (!has_value || value.empty()) return fail("--from wants a poster's file name");
    const std::string line = sources.read_from ? sources.read_from(value, error) : std::string();
    return !line.empty() && line_pairs(line, "'" + value + "'", base, error);
  }

  bool share(const std::string& name, const std::string& value) {
    const auto slash = value.find('/');
    std::int64_t share = 0, shares = 0;
    // N is read first because it is the upper bound for I: 3/8 gives shares 8 and then share 3,
    // while 9/8 fails on the second read. Without a slash the test stops before either substr.
    if (slash == std::string::npos || !read_whole(value.substr(slash + 1), 1, 1 << 20, shares) ||
        !read_whole(value.substr(0, slash), 1, shares, share))
      return wants(name, "I/N with 1 <= I <= N", value);
    o.share = static_cast<int>(share);
    o.shares = static_cast<int>(shares);
    return true;
  }

  // --history=FILE, --info=FILE or --info FILE.
  bool file_option(const std::string& name, bool has_value, std::string value) {
    // Only --info may take the next argument; --history needs its "=". An --info that comes last
    // on the line falls through to the message.
    if (!has_value && i + 1 < args.size() && name == "--info") value = args[++i];
    else if (!has_value || value.empty()) return fail(name + " wants a file name");
    (name == "--history" ? o.history : o.info) = value;
    return true;
  }

  // The options of the command that take a value, not of the picture.
  bool command_option(const std::string& name, bool has_value, const std::string& value) {
    if (name == "--seed")
      return read_whole(value, 0, 65535, seed) || wants(name, "a whole number from 0 to 65535", value);
    if (name == "--threads") return whole(name, value, 1024, "a whole number from 1 to 1024", o.threads);
    if (name == "--fit") {
      // Set whatever the value is, since settle refuses --fit beside --merge even when it asks for
      // none.
      fit_given = true;
      return parse_fit_margin(has_value, value, o.fit) || wants(name, "a margin in percent from 0 to 40, or none", value);
    }
    if (name == "--dpi") return whole(name, value, 100000, "a whole number of pixels an inch from 1 to 100000", o.dpi);
    if (name == "--share") return share(name, value);
    // Of the names in argument's list, only --history and --info get this far.
    return file_option(name, has_value, value);
  }

  bool argument(const std::string& argument) {
    // Bare names count as shares only once --merge has been seen, so the files must follow it;
    // before it they end as unknown options.
    if (merging && argument.rfind("-", 0) != 0) {
      o.merge.push_back(argument);
      return true;
    }
    std::string name, value;
    bool has_value = false;
    split_option(argument, name, value, has_value);
    if (name == "-o" || name == "--output") return output(name, has_value, value);
    // The flags return the value of their assignment, true, which tells the loop that the argument
    // was accepted.
    if (name == "--help" || name == "-h") return o.help = true;
    if (!has_value && name == "--quiet") return o.quiet = true;
    if (!has_value && name == "--merge") return merging = true;
    if (!has_value && name == "--version") return o.version = true;
    if (name == "--from" || name == "--last" || (name == "--random" && !has_value)) return source(name, has_value, value);
    static const char* const command_options[] = {"--seed", "--threads", "--fit", "--dpi", "--share", "--history", "--info"};
    for (const char* option : command_options)
      if (name == option) return command_option(name, has_value, value);
    // Stored unread and in the order typed; the values are looked at in settle, when the picture
    // they are laid over is known.
    if (has_value && is_picture_option(name)) {
      given.emplace_back(name, value);
      return true;
    }
    return fail(has_value || !is_picture_option(name) ? "unknown option '" + argument + "'"
                                                      : name + " wants a value (" + name + "=...)");
  }

  // Once every argument is read: the picture, and the rules between the options.
  bool settle() {
    // The history has to fill base before the merge check and build_picture, which both read it.
    if (last) {
      const std::string line = sources.read_last ? sources.read_last(o.history, static_cast<int>(last), error) : std::string();
      if (line.empty() || !line_pairs(line, "the history", base, error)) return false;
    }
    if (seed >= 0 && !random) return fail("--seed goes with --random");
    if (merging && fit_given) return fail("--fit is fixed by the shares' window; --merge may change only " + tone_option_list());
    if (random && names_option(given, "--formula"))
      return fail("--random chooses the formula with its constants and window: leave out --formula");
    if (merging && !check_merge_options(random, base, given, o, error)) return false;
    if (!build_picture(random, seed, base, given, o, error)) return false;
    if (o.output.empty()) return fail("-o FILE names the output");
    if (o.look == Look::Period && (o.brightness_given || o.gamma_given || o.vibrancy_given))
      return fail("--brightness, --gamma and --vibrancy go with --look=smooth; the period look is one visit a shade");
    // From here on the rules ask is_map, which reads the picture's colour scheme, so they must
    // stay behind build_picture.
    if (!settle_framing(given, random || last != 0, fit_given, o, error)) return false;
    if (is_map(o) && o.look == Look::Smooth) return fail("--look=smooth is for attractors; a map has one look");
    if (!is_map(o) && o.look == Look::Period && o.supersample > 1)
      return fail("--supersample goes with --look=smooth or a map; the period look is one visit a shade");
    return true;
  }
};

}  // namespace

// The colour scheme alone marks a map; the region, the look and the way shares are cut all follow
// from this test.
bool is_map(const PosterOptions& o) { return o.picture.colour_scheme == LyapunovMap; }

bool parse_poster_options(const std::vector<std::string>& args, const PosterSources& sources, PosterOptions& o,
                          std::string& error) {
  // Nothing of an earlier parse may stay, since the "given" flags decide what poster_line writes
  // and what settle_poster fills in.
  o = PosterOptions{};
  CommandLine command{args, sources, o, error};
  for (; command.i < args.size(); ++command.i)
    if (!command.argument(args[command.i])) return false;
  // These three need neither a picture nor -o, so settle is skipped and its fields stay at their
  // defaults. A bad argument anywhere on the line has still failed by now.
  if (o.help || o.version || !o.info.empty()) return true;
  return command.settle();
}

std::string poster_line(const PosterOptions& o) {
  std::string line = picture_options(o.picture);
  const std::string scheme = " --colours=blue";  // what a gradient's picture names beneath it
  // The picture itself names only the scheme under the gradient, so the text is exchanged: with
  // black and white as the gradient, " --colours=blue" becomes " --colours=#000000,#ffffff".
  if (!o.gradient.empty() && line.find(scheme) != std::string::npos)
    line.replace(line.find(scheme), scheme.size(), " --colours=" + gradient_text(o.gradient));
  // The region is written as asked, not as widened in the view fields, and a map of the default -3
  // to 3 square carries no --region at all.
  if (is_map(o) && (o.amin != -3 || o.amax != 3 || o.bmin != -3 || o.bmax != 3))
    line += " --region=" + exact_number(o.amin) + ',' + exact_number(o.amax) + ',' + exact_number(o.bmin) + ',' +
            exact_number(o.bmax);
  line += " --size=" + std::to_string(o.width) + 'x' + std::to_string(o.height);
  if (!is_map(o)) line += o.look == Look::Smooth ? " --look=smooth" : " --look=period";
  if (o.points_given) line += " --points=" + std::to_string(o.points);
  if (o.orbits_given) line += " --orbits=" + std::to_string(o.orbits);
  if (o.supersample_given) line += " --supersample=" + std::to_string(o.supersample);
  if (o.brightness_given) line += " --brightness=" + exact_number(o.tone.brightness);
  if (o.gamma_given) line += " --gamma=" + exact_number(o.tone.gamma);
  if (o.vibrancy_given) line += " --vibrancy=" + exact_number(o.tone.vibrancy);
  return line;
}
