#pragma once
// velmorix.exe (its path in VELMORIX_WINDOWS_BINARY) under Wine, from the Linux build's tests:
// each run in a prefix and a home of the test's own, silent, with no menu entries on the desktop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline const char* windows_binary() {
  const char* exe = std::getenv("VELMORIX_WINDOWS_BINARY");
  return exe && *exe && std::filesystem::exists(exe) ? exe : nullptr;
}

inline std::string wine() {
  const char* named = std::getenv("VELMORIX_WINE");
  if (named && *named) return named;
  return std::filesystem::exists("/usr/lib/wine/wine64") ? "/usr/lib/wine/wine64" : "wine64";
}

constexpr const char* wine_overrides = "winealsa.drv,winepulse.drv,winemenubuilder.exe=d";

// The words before a command that runs in `prefix`, with its home beside it.
inline std::string wine_environment(const std::string& prefix) {
  std::filesystem::create_directories(prefix + "-home");
  return "env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME='" + prefix + "-home' WINEPREFIX='" + prefix +
         "' WINEDEBUG=-all WINEDLLOVERRIDES='" + wine_overrides + "' ";
}

// Why velmorix.exe cannot run here ("" when it can): the reason for a skip.
inline std::string why_no_windows_build() {
  if (!windows_binary())
    return "VELMORIX_WINDOWS_BINARY names no Windows build of velmorix (scripts/test sets it to "
           "build-windows/velmorix.exe)";
  if (std::system(("command -v '" + wine() + "' >/dev/null 2>&1").c_str()) != 0)
    return wine() + " is not installed (wine64), so the Windows build cannot run here";
  return "";
}
