#pragma once
// What the machine says about itself.
#include <cstdint>

std::uint16_t windows_query();   // interrupt 2Fh, AX = 160Ah: 0 when Windows is running
std::uint16_t equipment_word();  // interrupt 11h: bit 1 set when a coprocessor is present
