/*
 * Turns the text of render's options into checked values and words the refusals. The readers
 * return false without a message, leaving the caller to name the option through option_wants or
 * option_failure. An output may have been written even when a reader refuses, so it counts only
 * after true.
 */
#include "render/option_values.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "platform/whole_number.h"

namespace {

// The screen and print sizes that have names.
const std::map<std::string, std::pair<int, int>> size_names{
    {"hd", {1920, 1080}}, {"4k", {3840, 2160}}, {"5k", {5120, 2880}}, {"8k", {7680, 4320}}};

}  // namespace

bool read_whole(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& value) {
  return read_whole_number(text, 10, low, high, value);
}

bool read_real(const std::string& text, double& value) {
  // strtod would skip leading space, and would leave empty text looking like a complete 0.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // The whole text must be used up, so "1.5x" fails; "1e999" overflows to infinity and fails too.
  return *end == '\0' && std::isfinite(value);
}

bool read_range4(const std::string& text, double v[4]) {
  std::stringstream items(text);
  std::string item;
  int n = 0;
  while (std::getline(items, item, ',')) {
    if (n == 4 || !read_real(item, v[n])) return false;
    ++n;
  }
  // getline yields no item after a final comma, so "1,2,3,4," also counts four and needs its own
  // test. n is tested first, which keeps back() off an empty text.
  return n == 4 && text.back() != ',' && v[0] < v[1] && v[2] < v[3];
}

bool read_size(const std::string& text, int& width, int& height) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (std::pair<int, int> named{}; read_named(lower, size_names, named)) {
    width = named.first;
    height = named.second;
    return true;
  }
  const auto x = text.find('x');
  std::int64_t w = 0, h = 0;
  if (x == std::string::npos || !read_whole(text.substr(0, x), smallest_side, largest_side, w) ||
      !read_whole(text.substr(x + 1), smallest_side, largest_side, h))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

void split_option(const std::string& word, std::string& name, std::string& value, bool& has_value) {
  // Splits at the first equals sign, so a value may contain others; "--look=" has a value, though
  // an empty one.
  const auto equals = word.find('=');
  has_value = equals != std::string::npos;
  name = word.substr(0, equals);
  value = has_value ? word.substr(equals + 1) : std::string();
}

bool option_failure(std::string& error, const std::string& message) {
  error = "velmorix render: " + message;
  return false;
}

bool option_wants(std::string& error, const std::string& name, const std::string& what, const std::string& value) {
  return option_failure(error, name + " wants " + what + ", not '" + value + "'");
}
