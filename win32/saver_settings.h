#pragma once
// The screen saver's settings, kept under HKEY_CURRENT_USER\Software\VELMORIX, and the other
// things a copy named *.scr asks of Windows.
#include <string>
#include <vector>

struct SaverPace {
  const char* speed;  // as --speed takes it
  const char* label;
};
// The choices the settings dialog offers, the period's pace first.
const std::vector<SaverPace>& saver_paces();
// The pace the settings hold, as --speed takes it; the period's when none or a bad one is kept.
std::string saver_speed_read();
bool saver_speed_write(const std::string& speed);
// Takes the show's named mutex for the rest of the process: false when another show holds it.
bool saver_first_show();
