// The files a headless run was asked to write, tried before anything runs.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/platform.h"

bool check_outputs(const PlatformConfig& config, std::string& error) {
  namespace fs = std::filesystem;
  if (!config.dump_dir.empty()) {
    std::error_code code;
    fs::create_directories(config.dump_dir, code);
    // A real file is made and removed, because a folder that already exists may still refuse new
    // files.
    std::string probe = (fs::path(config.dump_dir) / ".velmorix-probe").string();
    // When the folder could not be made, fopen is skipped and the message takes its reason from
    // `code`, not errno.
    FILE* file = code ? nullptr : std::fopen(probe.c_str(), "wb");
    if (!file) {
      error = "velmorix: cannot write the dumps to '" + config.dump_dir + "': " +
              (code ? code.message() : std::strerror(errno));
      return false;
    }
    std::fclose(file);
    std::remove(probe.c_str());
  }
  if (!config.sound_log.empty()) {
    // Mode "wb" creates the log or empties an old one, and the file stays.
    FILE* file = std::fopen(config.sound_log.c_str(), "wb");
    if (!file) {
      error = "velmorix: cannot write the sound log '" + config.sound_log + "': " + std::strerror(errno);
      return false;
    }
    std::fclose(file);
  }
  return true;
}
