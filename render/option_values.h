#pragma once
// The values of render's options as text: numbers, ranges, sizes, names; and the one-line
// refusal that names the option.
#include <cstdint>
#include <map>
#include <string>

constexpr int smallest_side = 16;
constexpr int largest_side = 1 << 20;

bool read_whole(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& value);
bool read_real(const std::string& text, double& value);  // finite, the whole text
// "A,B,C,D" with A < B and C < D.
bool read_range4(const std::string& text, double v[4]);
// WIDTHxHEIGHT, each from smallest_side to largest_side, or a size's name (hd, 4k, 5k, 8k).
bool read_size(const std::string& text, int& width, int& height);

template <class T>
bool read_named(const std::string& text, const std::map<std::string, T>& names, T& value) {
  auto found = names.find(text);
  if (found == names.end()) return false;
  value = found->second;
  return true;
}

// "--NAME=VALUE" into its name and value; "--NAME" has none.
void split_option(const std::string& word, std::string& name, std::string& value, bool& has_value);

// False, with "velmorix render: MESSAGE" in `error`.
bool option_failure(std::string& error, const std::string& message);
// False, with "velmorix render: NAME wants WHAT, not 'VALUE'".
bool option_wants(std::string& error, const std::string& name, const std::string& what, const std::string& value);
