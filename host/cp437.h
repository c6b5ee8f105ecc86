#pragma once
// Code page 437 and Unicode. For the back ends only.
#include <cstdint>
#include <string>

char32_t cp437_to_unicode(std::uint8_t code);  // the glyph a PC shows for the byte
int unicode_to_cp437(char32_t character);      // -1 where code page 437 has no such character
std::string utf8(char32_t character);
