#pragma once
// A headless PC working in a directory of its own, with the save records fresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gif/save.h"
#include "graphics/text.h"
#include "graphics/video_state.h"
#include "platform/console.h"
#include "platform/heap.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "tests/support.h"

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = std::filesystem::current_path();
    dir_ = temporary_directory(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::current_path(dir_);
    sound_log_ = dir_ + "/../" + std::filesystem::path(dir_).filename().string() + ".sound";
    save_status = NoSave;
    corner_saved = 0;
    heap_fail_allocation(0);
  }
  void TearDown() override {
    platform_stop();
    heap_fail_allocation(0);
    std::filesystem::current_path(original_);
  }
  // Powers on with a key script and the sound log, and sets a graphics mode.
  void start(std::int16_t mode, const std::string& keys, PlatformConfig config = {}) {
    config.sound_log = sound_log_;
    power_on(with_keys(keys, config));
    video.rom_font = bios_font_8x16();
    save_status = NoSave;
    corner_saved = 0;
    if (mode != 0x13) {
      ASSERT_EQ(detect_vesa(), 1);
    }
    set_video_mode(mode);
  }
  // The "hz ms" of every tone played since power-on; the machine is stopped to close the log.
  std::vector<std::string> notes() {
    platform_stop();
    std::vector<std::string> notes;
    std::ifstream in(sound_log_);
    long start, hz, ms;
    while (in >> start >> hz >> ms) notes.push_back(std::to_string(hz) + " " + std::to_string(ms));
    return notes;
  }
  std::vector<std::uint8_t> screen() const { return {video_memory(), video_memory() + video.width * video.height}; }

  std::filesystem::path original_;
  std::string dir_, sound_log_;
};

inline const std::vector<std::string> save_tune = {"220 100", "277 100", "329 100", "440 100"};

// The 30 characters of a message line in the result box.
inline std::string box_line(int row) {
  std::string line;
  for (int column = 26; column < 56; ++column) line += static_cast<char>(console_char(column, row));
  return line;
}

inline bool exists(const std::string& name) { return std::filesystem::exists(std::filesystem::symlink_status(name)); }
