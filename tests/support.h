#pragma once
// A headless PC for the tests: fresh machine, fresh program records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

// Powers the machine on with `config` (headless forced) and clears the program-wide records.
void power_on(PlatformConfig config = {});
PlatformConfig with_keys(const std::string& script, PlatformConfig config = {});
// Whether the key script has been read to its end: the next read ends the run with code 3.
bool script_used_up();

class HeadlessPc : public ::testing::Test {
 protected:
  void SetUp() override { power_on(); }
  void TearDown() override { platform_stop(); }
};

// Runs the velmorix binary; returns its exit code and fills stderr_text.
struct RunResult {
  int exit_code;
  std::string stderr_text;
};
RunResult run_velmorix(const std::vector<std::string>& arguments);
// The words that start the program at `binary`: in a cross build whose tests run under an
// emulator (CMAKE_CROSSCOMPILING_EMULATOR, e.g. qemu-aarch64-static) the emulator comes first,
// since the kernel cannot run the binary itself.
std::vector<std::string> program_command(const std::string& binary = VELMORIX_BINARY);
// The same as one shell word after another, each quoted.
std::string program_shell_command(const std::string& binary = VELMORIX_BINARY);
// How many times longer the window tests wait for what the program should do at once: 3 under
// an emulator, which runs it some fifty times slower, else 1.
int patience_factor();
// A folder of the test's own under the temporary folder, emptied. It goes when the test ends,
// passed or failed, with whatever the test put beside it under the same name.
std::string temporary_directory(const std::string& name);
// Ends the Wine server of a prefix the test made, and removes the folder that Debian's
// wineserver keeps for it under the temporary folder (its name in the prefix's "wineserver").
void stop_wine_prefix(const std::string& prefix);
// Removes a folder that temporary_directory made, ending first the server of each Wine prefix in
// it, and with it the server's own folder beside.
void remove_temporary_directory(const std::string& dir);
// The Windows build's program (VELMORIX_WINDOWS_BINARY) when it is there, else null.
const char* windows_binary();
// Wine's loader: VELMORIX_WINE, else Debian's wine64.
std::string wine_program();
std::string file_contents(const std::string& path);  // every byte; empty when it cannot be read
// Columns first to last of a row of the text screen as the PC shows them, in UTF-8.
std::string row_text(int row, int first = 1, int last = 80);

// An indexed PNG as the dumps write it.
struct IndexedPng {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  std::vector<unsigned char> palette;  // 256 x RGB
};
bool read_indexed_png(const std::string& path, IndexedPng& png);
