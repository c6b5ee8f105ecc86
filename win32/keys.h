#pragma once
// Windows' key messages in the host kit's terms, apart from the calls that ask Windows, so that
// they run in the Linux build's tests too. Only for the Windows back end.
#include <cstdint>

#include "host/key_rules.h"

// WM_KEYDOWN's virtual key and lParam (scan code in bits 16-23, the extended bit 24, the repeat
// bit 30), with the modifiers down and the layout's letter on the key.
HostKey host_key(unsigned virtual_key, std::int64_t lparam, unsigned modifiers, char32_t layout_letter);

// WM_CHAR's UTF-16 units, a surrogate pair joined: the character, or 0 while half a pair waits
// or for a lone low half.
class Utf16Joiner {
 public:
  char32_t add(char16_t unit);

 private:
  char16_t high_ = 0;
};
