// The browser's key names reach the same table rows as SDL's scancodes.
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include "host/key_tables.h"

namespace {

// SDL numbers these scancodes by USB HID usage, so the result of usage_of_code can be compared
// with them directly.
struct CodeCase {
  const char* code;
  SDL_Scancode scancode;
};

// The ends of the letter and digit runs are here on purpose. Digit0 needs its own row because its
// usage, 39, comes after that of 9 and not before that of 1, which is 30.
const CodeCase code_cases[] = {
    {"KeyA", SDL_SCANCODE_A},           {"KeyZ", SDL_SCANCODE_Z},
    {"Digit1", SDL_SCANCODE_1},         {"Digit0", SDL_SCANCODE_0},
    {"Enter", SDL_SCANCODE_RETURN},     {"Escape", SDL_SCANCODE_ESCAPE},
    {"Backspace", SDL_SCANCODE_BACKSPACE}, {"Tab", SDL_SCANCODE_TAB},
    {"Space", SDL_SCANCODE_SPACE},      {"Minus", SDL_SCANCODE_MINUS},
    {"Equal", SDL_SCANCODE_EQUALS},     {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
    {"Backslash", SDL_SCANCODE_BACKSLASH}, {"Quote", SDL_SCANCODE_APOSTROPHE},
    {"Backquote", SDL_SCANCODE_GRAVE},  {"Slash", SDL_SCANCODE_SLASH},
    {"F1", SDL_SCANCODE_F1},            {"F10", SDL_SCANCODE_F10},
    {"F12", SDL_SCANCODE_F12},          {"Pause", SDL_SCANCODE_PAUSE},
    {"Insert", SDL_SCANCODE_INSERT},    {"Delete", SDL_SCANCODE_DELETE},
    {"Home", SDL_SCANCODE_HOME},        {"End", SDL_SCANCODE_END},
    {"PageUp", SDL_SCANCODE_PAGEUP},    {"PageDown", SDL_SCANCODE_PAGEDOWN},
    {"ArrowUp", SDL_SCANCODE_UP},       {"ArrowDown", SDL_SCANCODE_DOWN},
    {"ArrowLeft", SDL_SCANCODE_LEFT},   {"ArrowRight", SDL_SCANCODE_RIGHT},
    {"NumpadEnter", SDL_SCANCODE_KP_ENTER}, {"Numpad0", SDL_SCANCODE_KP_0},
    {"Numpad7", SDL_SCANCODE_KP_7},     {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR}, {"ShiftLeft", SDL_SCANCODE_LSHIFT},
    {"ControlRight", SDL_SCANCODE_RCTRL}, {"AltLeft", SDL_SCANCODE_LALT},
    {"MetaRight", SDL_SCANCODE_RGUI},   {"CapsLock", SDL_SCANCODE_CAPSLOCK},
};

TEST(KeyTables, BrowserCodeNamesAreSdlsScancodes) {
  for (const CodeCase& c : code_cases) EXPECT_EQ(usage_of_code(c.code), c.scancode) << c.code;
}

TEST(KeyTables, UnknownCodeNamesGiveNoKey) {
  // Near misses of the patterns: a prefix alone, a small letter, a character too many, a function
  // key past the last known one. Each must give 0, and pc_key must turn that 0 into no codes at
  // all.
  for (const char* code : {"", "Key", "Keya", "KeyAB", "Digit", "Digit10", "Fn", "Unidentified", "F13"}) {
    EXPECT_EQ(usage_of_code(code), 0) << code;
    EXPECT_EQ(pc_key(usage_of_code(code), 0, 0).count, 0) << code;
  }
}

// Through the browser's names, the extended keys give their two codes.
TEST(KeyTables, ExtendedKeysByBrowserName) {
  // With a count of 2 the codes are 0 and the key's own number, as for the up arrow, 0 and 72.
  // Codes beyond the count are expected to be 0, so both can be compared in every row. Ctrl+C is
  // the single control code 3, and keypad 8 is the up arrow only while Num Lock is off; with it
  // on, the key gives no codes here.
  struct Case {
    const char* code;
    unsigned modifiers;
    int count, first, second;
  };
  const Case cases[] = {
      {"F1", 0, 2, 0, 59},           {"ArrowUp", 0, 2, 0, 72},         {"KeyX", key_alt, 2, 0, 45},
      {"KeyC", key_ctrl, 1, 3, 0},   {"Escape", 0, 1, 27, 0},          {"Tab", key_shift, 2, 0, 15},
      {"Numpad8", 0, 2, 0, 72},      {"Numpad8", key_num_lock, 0, 0, 0}, {"Enter", 0, 1, 13, 0},
  };
  for (const Case& c : cases) {
    DosKey key = pc_key(usage_of_code(c.code), 0, c.modifiers);
    EXPECT_EQ(key.count, c.count) << c.code;
    EXPECT_EQ(key.codes[0], c.first) << c.code;
    EXPECT_EQ(key.codes[1], c.second) << c.code;
  }
}

}  // namespace
