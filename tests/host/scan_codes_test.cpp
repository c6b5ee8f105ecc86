// Windows' scan codes reach the key tables' rows that the browser's key names reach, and from
// there the codes a PC's keyboard BIOS gives.
#include <gtest/gtest.h>

#include "host/key_tables.h"
#include "host/scan_codes.h"

namespace {

// One key as Windows reports it and as the browser names it. No expected usage is written out: the
// test looks the key up both ways and wants the same answer.
struct ScanCase {
  int scan;
  bool extended;
  const char* code;  // KeyboardEvent.code of the same key
};

// Many scan codes stand here twice, because the extended bit picks the key: 0x47 is Numpad7
// without it and Home with it. For 0x45 the plain code is Pause and the extended one NumLock,
// which is easily swapped by mistake.
const ScanCase scan_cases[] = {
    {0x01, false, "Escape"},     {0x02, false, "Digit1"},      {0x0B, false, "Digit0"},
    {0x0C, false, "Minus"},      {0x0E, false, "Backspace"},   {0x0F, false, "Tab"},
    {0x10, false, "KeyQ"},       {0x19, false, "KeyP"},        {0x1A, false, "BracketLeft"},
    {0x1C, false, "Enter"},      {0x1C, true, "NumpadEnter"},  {0x1D, false, "ControlLeft"},
    {0x1D, true, "ControlRight"}, {0x1E, false, "KeyA"},       {0x26, false, "KeyL"},
    {0x28, false, "Quote"},      {0x29, false, "Backquote"},   {0x2A, false, "ShiftLeft"},
    {0x2B, false, "Backslash"},  {0x2C, false, "KeyZ"},        {0x32, false, "KeyM"},
    {0x35, false, "Slash"},      {0x35, true, "NumpadDivide"}, {0x36, false, "ShiftRight"},
    {0x37, false, "NumpadMultiply"}, {0x37, true, "PrintScreen"}, {0x38, false, "AltLeft"},
    {0x38, true, "AltRight"},    {0x39, false, "Space"},       {0x3A, false, "CapsLock"},
    {0x3B, false, "F1"},         {0x44, false, "F10"},         {0x57, false, "F11"},
    {0x58, false, "F12"},        {0x45, false, "Pause"},       {0x45, true, "NumLock"},
    {0x46, false, "ScrollLock"}, {0x47, false, "Numpad7"},     {0x47, true, "Home"},
    {0x48, false, "Numpad8"},    {0x48, true, "ArrowUp"},      {0x49, true, "PageUp"},
    {0x4A, false, "NumpadSubtract"}, {0x4B, true, "ArrowLeft"}, {0x4D, true, "ArrowRight"},
    {0x4E, false, "NumpadAdd"},  {0x4F, true, "End"},          {0x50, true, "ArrowDown"},
    {0x51, true, "PageDown"},    {0x52, false, "Numpad0"},     {0x52, true, "Insert"},
    {0x53, false, "NumpadDecimal"}, {0x53, true, "Delete"},    {0x5B, true, "MetaLeft"},
    {0x5C, true, "MetaRight"},
};

TEST(ScanCodes, EachKeyIsTheBrowsersKeyOfTheSameName) {
  for (const ScanCase& c : scan_cases)
    EXPECT_EQ(usage_of_scan_code(c.scan, c.extended), usage_of_code(c.code))
        << std::hex << c.scan << (c.extended ? " extended" : "") << " " << c.code;
}

TEST(ScanCodes, UnknownCodesAreNoKey) {
  // A usage of 0 means no key. The first five are codes without a key, -1 among them as a value
  // below the range; the last three are keys only without the extended bit, so the bit must not
  // simply be ignored. Spelling out the first pair gives the braces after it their type.
  for (auto [scan, extended] : {std::pair{0x00, false}, {0x54, false}, {0x59, false}, {0x7F, false}, {-1, false},
                                {0x1E, true}, {0x02, true}, {0x3B, true}})
    EXPECT_EQ(usage_of_scan_code(scan, extended), 0) << std::hex << scan << (extended ? " extended" : "");
}

// A key press and the bytes a DOS program would read for it: the count, then the codes. Two codes
// are a 0 and a second byte, one code is a plain character, and an empty DosKey is a press that
// gives none here.
struct BiosCase {
  int scan;
  bool extended;
  unsigned modifiers;
  DosKey key;
};

// The extended bit tells the arrows from the keypad's, whose second labels depend on Num Lock.
TEST(ScanCodes, TheExtendedBitAndTheModifiersGiveThePcsCodes) {
  // The up arrow's second byte is its own scan code, 0x48 = 72, with Num Lock on or off. The
  // keypad's 8 shares that code but gives it only while Num Lock is off. Shift and Ctrl can change
  // the byte: F10 with Shift gives 93, Delete with Ctrl 147.
  const BiosCase cases[] = {
      {0x48, true, 0, {2, {0, 72}}},            {0x48, true, key_num_lock, {2, {0, 72}}},
      {0x48, false, 0, {2, {0, 72}}},           {0x48, false, key_num_lock, {}},  // the digit, as text
      {0x53, true, key_ctrl, {2, {0, 147}}},    {0x1C, true, 0, {1, {13, 0}}},
      {0x1E, false, key_alt, {2, {0, 30}}},     {0x1E, false, 0, {}},
      {0x3B, false, 0, {2, {0, 59}}},           {0x44, false, key_shift, {2, {0, 93}}},
      {0x01, false, 0, {1, {27, 0}}},           {0x0E, false, key_ctrl, {1, {127, 0}}},
  };
  for (const BiosCase& c : cases) {
    // The scan code goes through the usage first, so a wrong row in either lookup shows here.
    DosKey key = pc_key(usage_of_scan_code(c.scan, c.extended), 0, c.modifiers);
    EXPECT_EQ(key.count, c.key.count) << std::hex << c.scan << (c.extended ? " extended" : "") << " " << c.modifiers;
    // Both codes are compared whatever the count, so a one-byte key such as Enter must leave its
    // second code 0.
    EXPECT_EQ(key.codes[0], c.key.codes[0]) << std::hex << c.scan;
    EXPECT_EQ(key.codes[1], c.key.codes[1]) << std::hex << c.scan;
  }
}

}  // namespace
