#pragma once
// UTF-8 into the UTF-16 that Windows' W calls take. Only for the Windows back end.
#include <windows.h>

#include <string>

inline std::wstring wide(const std::string& utf8) {
  int count = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring text(count > 0 ? count : 1, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, text.data(), count);
  text.resize(text.size() - 1);
  return text;
}
