/*
 * Turns option text into numbers under strict rules: the speed reader tries its two words first
 * and passes anything else to the general range-checked reader.
 */
#include "platform/whole_number.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/platform.h"

bool read_whole_number(const std::string& text, int base, std::int64_t low, std::int64_t high, std::int64_t& value) {
  if (text.empty()) return false;
  const unsigned char first = static_cast<unsigned char>(text[0]);
  // strtoll would skip leading spaces and accept a sign, so the first character must already be a
  // digit.
  if (base == 16 ? !std::isxdigit(first) : !std::isdigit(first)) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(text.c_str(), &end, base);
  return errno == 0 && *end == '\0' && value >= low && value <= high;
}

bool read_speed(const std::string& text, long& speed) {
  std::int64_t steps = 0;
  if (text == "auto")
    speed = speed_auto;
  else if (text == "max")
    speed = speed_max;
  else if (read_whole_number(text, 10, 100, 1000000000, steps))
    speed = static_cast<long>(steps);
  else
    return false;
  return true;
}
