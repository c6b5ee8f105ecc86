/*
 * Unpacks a key message's bit fields into a HostKey, and joins UTF-16 halves across calls, with
 * high_ as the only state between them.
 */
#include "win32/keys.h"

#include "host/scan_codes.h"

namespace {

constexpr unsigned vk_pause = 0x13;  // VK_PAUSE

}  // namespace

HostKey host_key(unsigned virtual_key, std::int64_t lparam, unsigned modifiers, char32_t layout_letter) {
  int usage = virtual_key == vk_pause ? hid::pause
                                      : usage_of_scan_code(static_cast<int>((lparam >> 16) & 0xFF), (lparam >> 24) & 1);
  return {usage, layout_letter, modifiers, ((lparam >> 30) & 1) != 0};
}

char32_t Utf16Joiner::add(char16_t unit) {
  if (unit >= 0xD800 && unit < 0xDC00) {
    high_ = unit;
    return 0;
  }
  char32_t c = unit;
  if (unit >= 0xDC00 && unit < 0xE000) {
    if (!high_) return 0;
    // 0xD83D then 0xDE00: 0x10000 + 0xF400 + 0x200 gives U+1F600.
    c = 0x10000 + ((static_cast<char32_t>(high_) - 0xD800) << 10) + (unit - 0xDC00);
  }
  high_ = 0;
  return c;
}
