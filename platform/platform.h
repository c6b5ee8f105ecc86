#pragma once
// Choosing and starting the emulated PC: its back end and its adapter's configuration.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One key of a headless key script: a code, or a mouse click, that the key test
// sees only after `idle` unanswered tests.
struct ScriptKey {
  int code = 0;          // 0 to 255
  bool click = false;    // a mouse-button press instead of a key
  long idle = 0;
  bool end = false;      // no key: the end of the script, after its trailing <idle N> (at least 1)
};

// The speed settings besides a number of keyboard tests a second.
constexpr long speed_max = 0;     // nothing paced
constexpr long speed_auto = -1;   // the shows paced, everything else flat out
constexpr long speed_unset = -2;  // auto in the window, max headless

struct PlatformConfig {
  bool headless = false;
  // The adapter and its VESA BIOS.
  bool vesa = true;
  std::vector<std::uint16_t> vesa_modes{0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107};
  long vram_kb = 4096;
  int window_kb = 64;
  int granularity_kb = 64;
  // The environment queries.
  bool windows = false;
  bool fpu = true;
  // Headless only.
  std::vector<ScriptKey> keys;
  std::int64_t clock_start = -1;  // seconds since 1970; -1 means the real time
  std::string dump_dir;
  std::string sound_log;
  void (*on_delay)(unsigned ms) = nullptr;  // called at each delay, to see what a wait shows
  // The window only.
  bool fullscreen = false;
  bool hack = false;                 // automatic pictures drawn into a window of another client
  unsigned long foreign_window = 0;  // its X id; 0 means the root window
  // Both back ends.
  bool stats = false;
  long speed = speed_unset;  // keyboard tests a second, or one of the settings above
  std::string history_file;  // the automatic pictures' lines; empty: the window's default, else none
};

// Reads a key script; on error returns false and says which token at which position.
bool parse_key_script(const std::string& script, std::vector<ScriptKey>& keys, std::string& error);

// Can the dumps and the sound log asked for be written? If not, a message naming the path.
bool check_outputs(const PlatformConfig& config, std::string& error);

// Exit code of a run whose dump or sound log could not be written.
constexpr int output_failed_exit_code = 4;

struct Backend;
// Makes the back end, once the machine stands; main chooses which.
using BackendMaker = std::unique_ptr<Backend> (*)();

void platform_start(const PlatformConfig& config, BackendMaker make_backend);  // power on: fresh adapter, the back end
void platform_stop();  // power off: the exit dump, the window closed; may end with ProgramExit(4)
