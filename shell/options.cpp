/*
 * Turns the command line into an Options value, or into one error message and a false return.
 * Arguments are brought to the form --name=value, words that are not options are set aside in
 * their order, and each option goes through a Parser that writes straight into the caller's
 * Options. Checks that depend on several options wait until the last argument has been read, so
 * options may come in any order. The first error ends the parse and leaves Options partly filled,
 * so a caller must not use it after false.
 */
#include "shell/options.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/whole_number.h"

namespace {

// Reads comma-separated hexadecimal numbers: "101,103" gives 0x101 and 0x103. On failure the list
// keeps the items read before the bad one.
bool parse_mode_list(const std::string& text, std::vector<std::uint16_t>& modes) {
  modes.clear();
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    std::int64_t mode = 0;
    // The upper bound keeps the cast to 16 bits below from losing anything.
    if (!read_whole_number(item, 16, 0, 0xFFFE, mode)) return false;
    modes.push_back(static_cast<std::uint16_t>(mode));
  }
  // getline yields no last empty item after a trailing comma, so "101," would pass the loop; an
  // empty text would pass it without a single turn.
  return !text.empty() && text.back() != ',';
}

// Binary mode keeps the bytes as they are, with no line-end translation. An empty file succeeds
// with empty content; a file that cannot be opened leaves `content` alone.
bool read_file(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  content = text.str();
  return true;
}

// These two sets choose the wording of errors, while flag() and valued() do the work. A new option
// belongs in both its chain and its set: a flag missing here would be called unknown when given as
// --name=1, instead of being told that it takes no value.
const std::set<std::string> flag_names{"--headless", "--no-vesa", "--windows",    "--no-fpu", "--stats",
                                       "--help",     "--version", "--fullscreen", "--root"};
const std::set<std::string> valued_names{"--vesa-modes", "--vram-kb", "--window-kb", "--granularity-kb", "--clock",
                                         "--keys",       "--keys-file", "--dump",    "--sound-log",
                                         "--speed",    "--threads",   "--window-id", "--history"};

// X resource ids have their top three bits clear; XScreenSaver writes them in hex, xsecurelock
// in decimal. Windows' window handles, which its screen-saver preview passes, have 32 bits.
#ifdef _WIN32
constexpr std::int64_t largest_window_id = 0xFFFFFFFF;
#else
constexpr std::int64_t largest_window_id = 0x1FFFFFFF;
#endif

// Takes hex behind 0x or 0X, otherwise decimal: "0x400008" and "4194312" give the same id. Zero is
// refused, and `id` changes only on success.
bool parse_window_id(const std::string& text, unsigned long& id) {
  std::int64_t value = 0;
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (!read_whole_number(hex ? text.substr(2) : text, hex ? 16 : 10, 1, largest_window_id, value)) return false;
  id = static_cast<unsigned long>(value);
  return true;
}

std::string window_id_error(const std::string& source, const std::string& value) {
  return "velmorix: " + source + " wants an X window id such as 0x400008 or 4194305, not '" + value + "'";
}

// The state of one parse. The fields after the references hold what can be judged only once all
// arguments are known. parse_options fills this struct by position, so the order of the fields
// matters.
struct Parser {
  Options& options;
  std::string& error;
  std::string keys;
  bool keys_given = false;
  bool root = false;
  bool window_id_given = false;

  // Returns false so that a caller can set the message and give up in one statement.
  bool fail(const std::string& message) {
    error = message;
    return false;
  }

  bool number(const std::string& name, const std::string& value, std::int64_t low, std::int64_t high, std::int64_t& out) {
    if (read_whole_number(value, 10, low, high, out)) return true;
    return fail("velmorix: " + name + " wants a whole number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not '" + value + "'");
  }

  // False means that the name is no flag; no message is set here, since option() picks the
  // wording.
  bool flag(const std::string& name) {
    PlatformConfig& config = options.platform;
    if (name == "--headless") config.headless = true;
    else if (name == "--no-vesa") config.vesa = false;
    else if (name == "--windows") config.windows = true;
    else if (name == "--no-fpu") config.fpu = false;
    else if (name == "--stats") config.stats = true;
    else if (name == "--help") options.help = true;
    else if (name == "--version") options.version = true;
    else if (name == "--fullscreen") config.fullscreen = true;
    else if (name == "--root") root = true;
    else return false;
    return true;
  }

  bool valued(const std::string& name, const std::string& value) {
    PlatformConfig& config = options.platform;
    std::int64_t n = 0;
    if (name == "--vesa-modes") {
      if (!parse_mode_list(value, config.vesa_modes))
        return fail("velmorix: --vesa-modes wants hexadecimal mode numbers such as 101,103, not '" + value + "'");
    } else if (name == "--vram-kb") {
      if (!number(name, value, 16, 65536, n)) return false;
      config.vram_kb = n;
    } else if (name == "--window-kb") {
      if (!number(name, value, 4, 64, n)) return false;
      // The range check alone would let sizes such as 8 or 32 through.
      if (n != 4 && n != 16 && n != 64) return fail("velmorix: --window-kb wants 4, 16 or 64, not '" + value + "'");
      config.window_kb = static_cast<int>(n);
    } else if (name == "--granularity-kb") {
      if (!number(name, value, 0, 64, n)) return false;
      config.granularity_kb = static_cast<int>(n);
    } else if (name == "--clock") {
      if (!number(name, value, 0, 4102444800LL, n)) return false;
      config.clock_start = n;
    } else if (name == "--speed") {
      if (!read_speed(value, config.speed))
        return fail("velmorix: --speed wants auto, max or a number of steps a second from 100 to 1000000000, not '" +
                    value + "'");
    } else if (name == "--threads") {
      if (!number(name, value, 1, 256, n)) return false;
      options.threads = static_cast<int>(n);
    } else if (name == "--window-id") {
      // An id given here takes precedence over the environment variable that finish() reads for
      // --root.
      if (!parse_window_id(value, config.foreign_window)) return fail(window_id_error(name, value));
      window_id_given = true;
    } else if (name == "--keys") {
      // The script is stored now and parsed in finish(). --keys and --keys-file share this string,
      // so the later one wins.
      keys = value;
      keys_given = true;
    } else if (name == "--keys-file") {
      if (!read_file(value, keys)) return fail("velmorix: cannot read the key script file '" + value + "'");
      keys_given = true;
    } else if (name == "--dump" || name == "--sound-log" || name == "--history") {
      // An empty path has to be refused because finish() takes an empty dump or sound-log path to
      // mean that the option was not given.
      if (value.empty()) return fail("velmorix: " + name + " needs a path");
      (name == "--dump" ? config.dump_dir : name == "--sound-log" ? config.sound_log : config.history_file) = value;
    } else {
      return fail("velmorix: unknown option '" + name + "'");
    }
    return true;
  }

  bool option(const std::string& name, const std::string& value, bool has_value) {
    if (!has_value) return flag(name) || fail(valued_names.count(name) ? "velmorix: " + name + " needs a value"
                                                                       : "velmorix: unknown option '" + name + "'");
    // Without this test a flag with a value would reach valued() and be reported as unknown.
    if (flag_names.count(name)) return fail("velmorix: " + name + " takes no value");
    return valued(name, value);
  }

  bool finish() {
    PlatformConfig& config = options.platform;
    // keys_given rather than the text decides, so an empty script still counts as given.
    if (keys_given && !parse_key_script(keys, config.keys, error)) {
      error = "velmorix: " + error;
      return false;
    }
    // An unset or empty variable is no error: foreign_window then stays as it was and the run
    // still counts as a hack.
    if (root && !window_id_given) {
      const char* named = std::getenv("XSCREENSAVER_WINDOW");
      if (named && *named && !parse_window_id(named, config.foreign_window))
        return fail(window_id_error("XSCREENSAVER_WINDOW", named));
    }
    config.hack = root || window_id_given;
    if (config.hack && config.headless)
      return fail("velmorix: --root and --window-id draw into a window, so they cannot go with --headless");
    if (config.hack && config.fullscreen)
      return fail("velmorix: --fullscreen is for a window of the program's own, not with --root or --window-id");
    // A clock start of 0 counts as given. --history is left out on purpose of this test, as it
    // also works with a window.
    bool scripted = keys_given || config.clock_start >= 0 || !config.dump_dir.empty() || !config.sound_log.empty();
    if (scripted && !config.headless)
      return fail("velmorix: --keys, --keys-file, --clock, --dump and --sound-log need --headless");
    return true;
  }
};

// XScreenSaver's hacks take one-dash options; these two are the ones it passes.
std::string long_form(const std::string& argument) {
  // rfind with position 0 tests for a prefix. Other one-dash words pass unchanged and end up among
  // the plain arguments.
  if (argument != "-root" && argument != "-window-id" && argument.rfind("-window-id=", 0) != 0) return argument;
  std::string name = "-";
  name += argument;
  return name;
}

}  // namespace

bool parse_options(int argc, char** argv, Options& options, std::string& error) {
  Parser parser{options, error, {}, false, false, false};
  for (int i = 0; i < argc; ++i) {
    // The program's own name is kept as it is and becomes arguments[0], so the first plain word is
    // arguments[1]. Converting first lets "-window-id 5" join its next word and become
    // "--window-id=5"; as the last word it stays bare and is told that it needs a value.
    std::string argument = i == 0 ? argv[i] : long_form(argv[i]);
    // The daemons' settings write these two as two words.
    if ((argument == "--window-id" || argument == "--speed") && i + 1 < argc) argument.append("=").append(argv[++i]);
    if (i == 0 || argument.rfind("--", 0) != 0) {
      options.arguments.push_back(argument);
      continue;
    }
    // The first '=' splits, so a value may contain more of them. "--dump=" has an empty value,
    // which differs from "--dump" with none.
    std::size_t equals = argument.find('=');
    bool has_value = equals != std::string::npos;
    if (!parser.option(argument.substr(0, equals), has_value ? argument.substr(equals + 1) : "", has_value))
      return false;
  }
  return parser.finish();
}

const char* usage_text() {
  // One string literal joined from its pieces, so the caller frees nothing. The defaults it names
  // are plain text and must be kept in step with the settings by hand.
  return "usage: velmorix [a] [options]\n"
         "       velmorix render [options] -o FILE.png   (velmorix render --help: posters)\n"
         "  a                    automatic mode: one random picture after another\n"
         "  --headless           no window: virtual time, scripted keys\n"
         "  --keys=SCRIPT        headless keys, e.g. 'b<Enter><idle 1000><Esc>'\n"
         "  --keys-file=FILE     headless keys from a file\n"
         "  --clock=SECONDS      headless clock start, in seconds since 1970\n"
         "  --dump=DIR           headless screen dumps at every key read and at exit\n"
         "  --sound-log=FILE     headless log of every tone\n"
#ifdef _WIN32  // the screen saver is velmorix.scr, which passes its own --root and --window-id
         "  --fullscreen         start in fullscreen (Alt+Enter toggles)\n"
         "  --history=FILE       keep the newest 1000 automatic pictures' options in FILE\n"
         "                       (default in the window: %LOCALAPPDATA%\\VELMORIX\\history)\n"
#else
         "  --root               draw automatic pictures into XSCREENSAVER_WINDOW, or the root\n"
         "                       window: a screen saver for XScreenSaver and xsecurelock\n"
         "  --window-id=ID       draw automatic pictures into this X window (hex or decimal)\n"
         "  --fullscreen         start in fullscreen (Alt+Enter toggles)\n"
         "  --history=FILE       keep the newest 1000 automatic pictures' options in FILE\n"
         "                       (default in the window: ~/.local/state/velmorix/history)\n"
#endif
         "  --stats              one line of figures per picture on stderr\n"
         "  --speed=auto|max|N   key tests a second: auto paces all but maps at 30000\n"
         "                       (default in the window; headless: max); max runs flat out\n"
         "  --threads=N          worker threads of a Lyapunov map, 1 to 256 (default: all)\n"
         "  --no-vesa            no VESA BIOS: mode 13h only\n"
         "  --vesa-modes=LIST    the VESA modes listed, in hex (default 100,...,107)\n"
         "  --vram-kb=N          video memory in KB (default 4096)\n"
         "  --window-kb=4|16|64  size of the VESA window (default 64)\n"
         "  --granularity-kb=N   VESA window granularity in KB (default 64)\n"
         "  --windows            pretend to run under Windows\n"
         "  --no-fpu             pretend there is no maths coprocessor\n"
         "  --help, --version\n";
}
