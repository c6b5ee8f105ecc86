/*
 * Keeps the screen saver's pace in the registry as text and tells whether another show is already
 * running. Reading goes through the same check as --speed and ends in a pace from the list when
 * that check fails, so callers need no error path. Writing checks nothing and only reports
 * success.
 */
#include "win32/saver_settings.h"

#include <windows.h>

#include "platform/whole_number.h"

namespace {

constexpr const char* key_path = "Software\\VELMORIX";
constexpr const char* speed_value = "Speed";

// Whatever --speed would refuse is not passed on: a hand-edited value must not stop the saver.
bool speed_valid(const std::string& speed) {
  long steps = 0;
  return read_speed(speed, steps);
}

}  // namespace

const std::vector<SaverPace>& saver_paces() {
  static const std::vector<SaverPace> paces{
      {"30000", "30000 steps a second, the pace of the period's PCs"},
      {"7500", "7500 steps a second, slower"},
      {"60000", "60000 steps a second, faster"},
      {"max", "As fast as this PC goes"},
  };
  return paces;
}

std::string saver_speed_read() {
  char text[32] = {};
  // One byte is held back; a longer value fails the query and leaves the speed empty.
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  HKEY key = nullptr;
  std::string speed;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key_path, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
    if (RegQueryValueExA(key, speed_value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
        type == REG_SZ)
      speed.assign(text, strnlen(text, size));
    RegCloseKey(key);
  }
  // The fallback is the list's first entry, 30000, so reordering the list changes the default.
  return speed_valid(speed) ? speed : saver_paces().front().speed;
}

bool saver_speed_write(const std::string& speed) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key_path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  // REG_SZ data counts its terminating zero: "7500" goes in as 5 bytes.
  bool written = RegSetValueExA(key, speed_value, 0, REG_SZ, reinterpret_cast<const BYTE*>(speed.c_str()),
                                static_cast<DWORD>(speed.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}

// The handle stays open until the process ends, and Windows lets the mutex go with it.
bool saver_first_show() {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, "Local\\VELMORIX screen saver");
  // An existing mutex still yields a valid handle; only the last error tells the two cases apart.
  return mutex && GetLastError() != ERROR_ALREADY_EXISTS;
}
