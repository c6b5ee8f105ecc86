// Set 1 make codes to HID usages: one table for plain codes, a short list for the extended ones.
#include "host/scan_codes.h"

#include <iterator>

namespace {

// Indexed by the plain code, 00h to 58h.
constexpr unsigned char plain_usages[] = {
    0,   41,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  45,  46,  42,  43,   // 00: Esc 1..0 - = Bksp Tab
    20,  26,  8,   21,  23,  28,  24,  12,  18,  19,  47,  48,  40,  224, 4,   22,   // 10: Q..P [ ] Enter LCtrl A S
    7,   9,   10,  11,  13,  14,  15,  51,  52,  53,  225, 49,  29,  27,  6,   25,   // 20: D..L ; ' ` LShift \ Z X C V
    5,   17,  16,  54,  55,  56,  229, 85,  226, 44,  57,  58,  59,  60,  61,  62,   // 30: B N M , . / RShift KP* LAlt Space Caps F1..F5
    63,  64,  65,  66,  67,  72,  71,  95,  96,  97,  86,  92,  93,  94,  87,  89,   // 40: F6..F10 Pause Scroll KP7 8 9 - 4 5 6 + 1
    90,  91,  98,  99,  0,   0,   100, 68,  69,                                        // 50: KP2 3 0 . - - <> F11 F12
};

struct Extended {
  int scan, usage;
};
constexpr Extended extended_usages[] = {
    {0x1C, 88},  {0x1D, 228}, {0x35, 84},  {0x37, 70},  {0x38, 230}, {0x45, 83},  {0x47, 74},
    {0x48, 82},  {0x49, 75},  {0x4B, 80},  {0x4D, 79},  {0x4F, 77},  {0x50, 81},  {0x51, 78},
    {0x52, 73},  {0x53, 76},  {0x5B, 227}, {0x5C, 231}, {0x5D, 101},
};

}  // namespace

int usage_of_scan_code(int scan, bool extended) {
  if (extended) {
    for (const Extended& key : extended_usages)
      if (key.scan == scan) return key.usage;
    return 0;
  }
  return scan >= 0 && scan < static_cast<int>(std::size(plain_usages)) ? plain_usages[scan] : 0;
}
