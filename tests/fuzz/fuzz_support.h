#pragma once
// What the fuzz targets share: a fresh headless PC and program records, a directory of their own.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fractal/attractor.h"
#include "fractal/image_parameters.h"
#include "fractal/run_flags.h"
#include "gif/save.h"
#include "graphics/text.h"
#include "graphics/video_state.h"
#include "headless/headless.h"
#include "platform/platform.h"
#include "platform/video.h"

// The program-wide records as they are when the program starts.
inline void fresh_records() {
  video = VideoState{};
  video.rom_font = bios_font_8x16();
  image = ImageParameters{};
  automatic_mode = restart_requested = vesa_present = 0;
  attractor_hooks = AttractorHooks{};
  save_status = NoSave;
  corner_saved = 0;
}

inline void power_on_headless(PlatformConfig config) {
  config.headless = true;
  if (config.clock_start < 0) config.clock_start = 1700000000;
  platform_start(config, make_headless_backend);
  fresh_records();
}

// Saved files land in a directory of this process's own, emptied after every input.
inline void work_in_own_directory(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / (std::string("velmorix-fuzz-") + name + "-" +
                                                       std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
}

inline void remove_saved_files() {
  char name[] = "velmori1.gif";
  for (char digit = '1'; digit <= '9'; ++digit) {
    name[7] = digit;
    std::remove(name);
  }
}

// A broken promise: libFuzzer keeps the input that led here.
[[noreturn]] inline void fuzz_fault(const char* what) {
  std::fprintf(stderr, "fuzz fault: %s\n", what);
  std::abort();
}
