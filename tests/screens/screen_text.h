#pragma once
// Reading the text screen back for the tests of the text screens: rows as UTF-8, beeps from the log.
#include <fstream>
#include <string>

#include "host/cp437.h"
#include "platform/console.h"
#include "tests/support.h"

inline std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The text from `column` to the end of the row, without trailing blanks.
inline std::string text_at(int column, int row) { return trimmed(row_text(row, column)); }

// BEL beeps in a sound log (880 Hz lines); the log is complete once the machine is stopped.
inline int beeps_in(const std::string& sound_log) {
  std::ifstream in(sound_log);
  int beeps = 0;
  long start = 0, hz = 0, duration = 0;
  while (in >> start >> hz >> duration) beeps += hz == 880;
  return beeps;
}
