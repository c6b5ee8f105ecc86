// The window's key tables: SDL keys with modifiers to PC codes, and typed text to code page 437.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "window/keys.h"

namespace {

// One key press and the codes a PC program should read for it: a single character code, or 0
// followed by a second code for keys that have no character. The name becomes part of the test's
// name, so it must be unique and made of letters and digits.
struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode symbol;
  Uint16 modifiers;
  std::vector<int> codes;  // empty: the key's character comes as typed text, or nothing
};

// Two rows share the physical Q key on a layout that has A there: Ctrl goes by the letter and
// gives 1, while Alt goes by the position and gives 0, 16. The keypad's 8 depends on NumLock:
// without it the key is Up and gives 0, 72; with it the list is empty, because the digit comes as
// typed text.
const KeyCase key_cases[] = {
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, {13}},
    {"KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, {13}},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, {27}},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, {9}},
    {"ShiftTab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, {0, 15}},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, {8}},
    {"CtrlA", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, {1}},
    {"CtrlShiftZ", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, {26}},
    {"CtrlFollowsTheLayout", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, {1}},
    {"AltFollowsThePosition", SDL_SCANCODE_Q, SDLK_a, KMOD_LALT, {0, 16}},
    {"AltX", SDL_SCANCODE_X, SDLK_x, KMOD_LALT, {0, 45}},
    {"AltGrM", SDL_SCANCODE_M, SDLK_m, KMOD_RALT, {0, 50}},
    {"Alt1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, {0, 120}},
    {"LetterAlone", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, {}},
    {"ShiftedLetter", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT | KMOD_CAPS, {}},
    {"Digit", SDL_SCANCODE_7, SDLK_7, KMOD_NUM, {}},
    {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, {}},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, {0, 72}},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NUM, {0, 80}},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, {0, 75}},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, {0, 77}},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, {0, 71}},
    {"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, {0, 79}},
    {"PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, {0, 73}},
    {"PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, {0, 81}},
    {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, {0, 82}},
    {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, {0, 83}},
    {"CtrlLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, {0, 115}},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, {0, 59}},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, {0, 68}},
    {"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, {0, 133}},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, {0, 134}},
    {"ShiftF1", SDL_SCANCODE_F1, SDLK_F1, KMOD_RSHIFT, {0, 84}},
    {"AltF4", SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT, {0, 107}},
    {"KeypadUpWithoutNumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, {0, 72}},
    {"KeypadDelWithoutNumLock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, {0, 83}},
    {"KeypadDigitWithNumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, {}},
    {"ShiftAlone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, {}},
};

// GoogleTest finds this by argument type, so it has to stay in KeyCase's namespace. Without it a
// failure would print the struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, GivesThePcCodes) {
  const KeyCase& c = GetParam();
  DosKey key = dos_key(c.scancode, c.symbol, c.modifiers);
  // Only the first count entries of codes are compared. A count of 0 makes an empty vector, which
  // is what the rows without codes expect.
  EXPECT_EQ(std::vector<int>(key.codes, key.codes + key.count), c.codes);
}

// The row's name replaces its index, so a failure reads WindowKeys/KeyTable.GivesThePcCodes/AltX
// and one row can be run alone by filter.
INSTANTIATE_TEST_SUITE_P(WindowKeys, KeyTable, ::testing::ValuesIn(key_cases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(WindowKeys, TypedTextCountsOnlyWithoutCtrlAltOrACodeOfItsOwn) {
  // X alone has no code of its own, so its letter has to come as text. Shift does not change that,
  // since it only selects the capital.
  DosKey none = dos_key(SDL_SCANCODE_X, SDLK_x, KMOD_NONE);
  EXPECT_TRUE(text_wanted(none, KMOD_NONE));
  EXPECT_TRUE(text_wanted(none, KMOD_LSHIFT));
  // X11 types the letter of Alt+X as well; it must not arrive after 0, 45.
  EXPECT_FALSE(text_wanted(dos_key(SDL_SCANCODE_X, SDLK_x, KMOD_LALT), KMOD_LALT));
  EXPECT_FALSE(text_wanted(dos_key(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL), KMOD_LCTRL));
  // Enter already gave 13 through the key table; taking text for it as well could deliver it
  // twice.
  EXPECT_FALSE(text_wanted(dos_key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE), KMOD_NONE));
}

// Codes are counted per character, not per byte: the four bytes of ö² give two codes. A character
// outside the code page gives none and does not stop the rest, so the x after the emoji still
// arrives. In the broken case C3 announces a second byte, but the parenthesis cannot be one and is
// kept as a character of its own.
TEST(WindowKeys, TypedTextBecomesCodePage437) {
  struct {
    const char* utf8;
    std::vector<int> codes;
  } cases[] = {
      {"a", {'a'}},
      {"7.-", {'7', '.', '-'}},
      {"\xC3\xA9", {0x82}},                 // é
      {"\xC3\xB6\xC2\xB2", {0x94, 0xFD}},   // ö²
      {"\xCE\xA9", {0xEA}},                 // Ω
      {"\xE2\x82\xAC", {}},                 // € is not in the code page
      {"\xF0\x9F\x98\x80x", {'x'}},         // nor are emoji
      {"\xC3(", {'('}},                     // a broken sequence is dropped, not misread
  };
  for (const auto& c : cases) {
    // Fresh for each case, so codes from an earlier string cannot enter the comparison.
    std::vector<int> codes;
    text_codes(c.utf8, codes);
    EXPECT_EQ(codes, c.codes) << c.utf8;
  }
}

TEST(WindowKeys, ModifiersAndLocksAreNotKeysOfTheirOwn) {
  for (SDL_Scancode key : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT, SDL_SCANCODE_CAPSLOCK,
                           SDL_SCANCODE_NUMLOCKCLEAR})
    EXPECT_TRUE(modifier_key(key)) << key;
  // Esc and F1 type no text either, so the absence of a character is not enough to make a key a
  // modifier.
  for (SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_SPACE, SDL_SCANCODE_F1})
    EXPECT_FALSE(modifier_key(key)) << key;
}

}  // namespace
