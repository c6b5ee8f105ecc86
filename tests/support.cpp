/*
 * Lets tests run the program in two ways: inside the test process on the headless platform, with
 * the global state reset, or as a separate process through the shell, behind an emulator if one is
 * configured. In the first way with_keys puts a key script into the configuration, power_on starts
 * from it, and script_used_up tells at the end whether keys are left. Files go into temporary
 * folders whose names carry the process id, and a listener registered before main removes them
 * after each test. Starting the binary and reading a PNG are written twice, once for Windows and
 * once for other systems.
 */
#include "tests/support.h"

#ifdef _WIN32
#include <zlib.h>
#else
#include <png.h>
#include <sys/wait.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fractal/attractor.h"
#include "fractal/image_parameters.h"
#include "fractal/run_flags.h"
#include "graphics/video_state.h"
#include "headless/headless.h"
#include "host/cp437.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/program.h"

void power_on(PlatformConfig config) {
  config.headless = true;
  // A negative start means that the test chose none; a fixed one makes results that depend on the
  // time repeat from run to run.
  if (config.clock_start < 0) config.clock_start = 1700000000;
  platform_start(config, make_headless_backend);
  // These globals outlive a test, so each start resets them. The font is set after the reset,
  // which would otherwise overwrite it.
  video = VideoState{};
  video.rom_font = bios_font_8x16();  // as the start-up obtains it
  image = ImageParameters{};
  automatic_mode = restart_requested = vesa_present = 0;
  attractor_hooks = AttractorHooks{};
}

// A script that does not parse is recorded as a test failure, but the configuration is still
// returned and the test goes on.
PlatformConfig with_keys(const std::string& script, PlatformConfig config) {
  std::string error;
  if (!parse_key_script(script, config.keys, error)) ADD_FAILURE() << error;
  return config;
}

// Tries to read one more key: only an exit with code 3 counts as the end of the script. A key that
// is still there is consumed and gives false, so ask this last.
bool script_used_up() {
  try {
    kb_read();
  } catch (const ProgramExit& exit) {
    return exit.code == 3;
  }
  return false;
}

namespace {

// The dash after the process id keeps process 12 from taking the folders of process 123 for its
// own.
std::string own_prefix() { return "velmorix-test-" + std::to_string(::getpid()) + "-"; }

#ifndef _WIN32
// Every Wine prefix at most two levels into `dir`.
void stop_wine_servers(const std::filesystem::path& dir) {
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // Keeps the walk out of the deep tree that a prefix holds.
    if (it.depth() > 2) it.disable_recursion_pending();
    // The file naming its server's folder, there from the prefix's first run.
    if (it->path().filename() == "wineserver" && it->is_regular_file(error))
      stop_wine_prefix(it->path().parent_path().string());
  }
}
#endif

// Everything the test process made under the temporary folder in its own name, folders and the
// files it put beside them, whether the test passed or failed.
void remove_own_temporaries() {
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) return;
  const std::string prefix = own_prefix();
  // Paths are gathered first and removed afterwards, because a directory iterator need not cope
  // with entries that vanish while it runs.
  std::vector<std::filesystem::path> own;
  for (const auto& entry : std::filesystem::directory_iterator(temp, error))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) own.push_back(entry.path());
  for (const auto& path : own) {
#ifndef _WIN32
    // The servers have to stop first: the file that leads to them lies in the folder about to be
    // removed.
    if (std::filesystem::is_directory(path, error)) stop_wine_servers(path);
#endif
    std::filesystem::remove_all(path, error);
    // Only printed, so a failed clean-up does not turn a passed test into a failed one.
    if (error) std::fprintf(stderr, "velmorix tests: could not remove %s: %s\n", path.string().c_str(), error.message().c_str());
  }
}

// Because this runs after every test, a temporary folder cannot be handed from one test to the
// next. The last call catches what was made outside a test, such as in a suite's tear-down.
class TemporariesRemover : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { remove_own_temporaries(); }
  void OnTestProgramEnd(const ::testing::UnitTest&) override { remove_own_temporaries(); }
};

// The initialiser runs before main for its side effect, the registration; the value itself is not
// used. The listener list takes ownership of the object.
[[maybe_unused]] const bool remover_listens = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TemporariesRemover);
  return true;
}();

}  // namespace

// Null if the variable is unset, empty or names no existing file. The pointer belongs to the
// environment, so copy it before changing the variable.
const char* windows_binary() {
  const char* exe = std::getenv("VELMORIX_WINDOWS_BINARY");
  return exe && *exe && std::filesystem::exists(exe) ? exe : nullptr;
}

// The variable wins and is taken without looking for the file; the bare name at the end is left to
// the search on PATH.
std::string wine_program() {
  const char* named = std::getenv("VELMORIX_WINE");
  if (named && *named) return named;
  return std::filesystem::exists("/usr/lib/wine/wine64") ? "/usr/lib/wine/wine64" : "wine64";
}

#ifndef _WIN32
void stop_wine_prefix(const std::string& prefix) {
  const std::string server =
      std::filesystem::exists("/usr/lib/wine/wineserver") ? "/usr/lib/wine/wineserver" : "wineserver";
  const std::string command = "WINEPREFIX='" + prefix + "' '" + server + "'";
  // The first call kills the server, the second waits until it is gone, so it no longer uses the
  // folder removed below.
  std::system((command + " -k >/dev/null 2>&1; " + command + " -w >/dev/null 2>&1").c_str());
  std::string folder = file_contents(prefix + "/wineserver");
  if (!folder.empty() && folder.back() == '\n') folder.pop_back();
  // Only a plain name beginning with "wine-" gets past this line. An empty name, as from a missing
  // file, would make the path below the temporary folder itself.
  if (folder.rfind("wine-", 0) != 0 || folder.find('/') != std::string::npos) return;
  std::error_code error;
  std::filesystem::remove_all(std::filesystem::temp_directory_path(error) / folder, error);
}
#endif

void remove_temporary_directory(const std::string& dir) {
#ifndef _WIN32
  stop_wine_servers(dir);
#endif
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

// The same name gives the same path within a process, and whatever an earlier call left there is
// wiped. Unlike the removal above, this throws on failure.
std::string temporary_directory(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / (own_prefix() + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::vector<std::string> program_command(const std::string& binary) {
  std::vector<std::string> words;
  std::istringstream emulator(VELMORIX_EMULATOR);  // its words, space-separated
  for (std::string word; emulator >> word;) words.push_back(word);
  words.push_back(binary);
  return words;
}

// Quoting each word keeps the shell from splitting it: the words wine64 and /a b/x.exe become
// 'wine64' '/a b/x.exe'.
std::string program_shell_command(const std::string& binary) {
  std::string command;
  for (const std::string& word : program_command(binary)) command += (command.empty() ? "'" : " '") + word + "'";
  return command;
}

// More than one word means that an emulator stands before the binary, and everything then takes
// longer.
int patience_factor() { return program_command().size() > 1 ? 3 : 1; }

// Both ends count, so columns 0 to 2 give three characters. The string may have more bytes than
// that, since it is UTF-8.
std::string row_text(int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) text += utf8(cp437_to_unicode(console_char(column, row)));
  return text;
}

// A file that cannot be opened gives an empty string, which stop_wine_prefix relies on.
std::string file_contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

#ifdef _WIN32
// cmd.exe's quoting; the exit code is system's own result.
RunResult run_velmorix(const std::vector<std::string>& arguments) {
  // A folder of each run's own: Windows will not remove a file that a program ending a moment
  // ago may still hold open.
  static int runs = 0;
  std::string err = temporary_directory("stderr-" + std::to_string(++runs)) + "\\stderr.txt";
  std::string command = "\"\"" + std::string(VELMORIX_BINARY) + "\"";
  for (const std::string& a : arguments) command += " \"" + a + "\"";
  command += " <NUL >NUL 2>\"" + err + "\"\"";
  int status = std::system(command.c_str());
  return {status, file_contents(err)};
}

// No libpng here: only the dumps' own PNGs are read, whose rows are all unfiltered.
bool read_indexed_png(const std::string& path, IndexedPng& out) {
  const std::string bytes = file_contents(path);
  auto u32 = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  std::string packed;
  // Starts behind the 8 byte signature. A chunk is 4 bytes of length, 4 of type, the data and 4 of
  // checksum, hence the step of 12 plus the length; the checksum is not compared.
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    std::size_t length = u32(at);
    std::string type = bytes.substr(at + 4, 4), data = bytes.substr(at + 8, length);
    if (type == "IHDR" && data.size() >= 8) out.width = static_cast<int>(u32(at + 8)), out.height = static_cast<int>(u32(at + 12));
    if (type == "PLTE") out.palette.assign(data.begin(), data.end());
    // The compressed stream may be spread over several chunks and can only be unpacked once
    // joined.
    if (type == "IDAT") packed += data;
    at += 12 + length;
  }
  // Each row begins with a byte naming its filter, so a row 320 pixels wide takes 321 bytes.
  std::size_t stride = static_cast<std::size_t>(out.width) + 1;
  std::vector<unsigned char> rows(stride * out.height);
  uLongf size = static_cast<uLongf>(rows.size());
  if (out.width <= 0 || uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(packed.data()),
                                   static_cast<uLong>(packed.size())) != Z_OK || size != rows.size())
    return false;
  // Filled up with zeros to 256 colours, the size that the libpng version below returns too.
  out.palette.resize(256 * 3);
  out.pixels.clear();
  for (std::size_t y = 0; y < static_cast<std::size_t>(out.height); ++y) {
    if (rows[y * stride] != 0) return false;
    out.pixels.insert(out.pixels.end(), rows.begin() + y * stride + 1, rows.begin() + (y + 1) * stride);
  }
  return true;
}
#else
RunResult run_velmorix(const std::vector<std::string>& arguments) {
  std::string err = temporary_directory("stderr") + "/stderr.txt";
  std::string command = program_shell_command();
  for (const std::string& a : arguments) command += " '" + a + "'";
  command += " </dev/null >/dev/null 2>'" + err + "'";
  int status = std::system(command.c_str());
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  // A status that is not an ordinary exit becomes -1, which no exit code can equal.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

bool read_indexed_png(const std::string& path, IndexedPng& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Without this check libpng would convert a true colour image to a palette, and the test would
  // not notice that the file was not indexed.
  if (!(image.format & PNG_FORMAT_FLAG_COLORMAP)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB_COLORMAP;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  out.palette.assign(256 * 3, 0);
  bool ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, out.palette.data());
  png_image_free(&image);
  return ok;
}
#endif
