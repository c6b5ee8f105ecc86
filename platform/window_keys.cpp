// The key tables: SDL scancodes to PC codes, by modifier.
#include "platform/window_keys.h"

#include <iterator>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace {

// A table entry: a character 1 to 255, 0x100 plus a scan code for an extended key, or 0 for none.
constexpr int ext(int scan) { return 0x100 | scan; }

// One key with its code for each modifier state, in the encoding that ext describes.
struct KeyRow {
  SDL_Scancode scancode;
  int plain, shift, ctrl, alt;
};

// A 0 under plain or shift leaves the character to typed text, as for the space bar, whose table
// codes serve only Ctrl and Alt. A key that produces no text needs its codes here, or it is lost.
constexpr KeyRow key_rows[] = {
    {SDL_SCANCODE_ESCAPE, 27, 27, 27, ext(1)},
    {SDL_SCANCODE_BACKSPACE, 8, 8, 127, ext(14)},
    {SDL_SCANCODE_TAB, 9, ext(15), ext(148), ext(165)},
    {SDL_SCANCODE_RETURN, 13, 13, 10, ext(28)},
    {SDL_SCANCODE_KP_ENTER, 13, 13, 10, ext(166)},
    {SDL_SCANCODE_SPACE, 0, 0, 32, 32},
    {SDL_SCANCODE_F1, ext(scan_f1), ext(84), ext(94), ext(104)},
    {SDL_SCANCODE_F2, ext(scan_f2), ext(85), ext(95), ext(105)},
    {SDL_SCANCODE_F3, ext(scan_f3), ext(86), ext(96), ext(106)},
    {SDL_SCANCODE_F4, ext(scan_f4), ext(87), ext(97), ext(107)},
    {SDL_SCANCODE_F5, ext(scan_f5), ext(88), ext(98), ext(108)},
    {SDL_SCANCODE_F6, ext(scan_f6), ext(89), ext(99), ext(109)},
    {SDL_SCANCODE_F7, ext(scan_f7), ext(90), ext(100), ext(110)},
    {SDL_SCANCODE_F8, ext(scan_f8), ext(91), ext(101), ext(111)},
    {SDL_SCANCODE_F9, ext(scan_f9), ext(92), ext(102), ext(112)},
    {SDL_SCANCODE_F10, ext(scan_f10), ext(93), ext(103), ext(113)},
    {SDL_SCANCODE_F11, ext(scan_f11), ext(135), ext(137), ext(139)},
    {SDL_SCANCODE_F12, ext(scan_f12), ext(136), ext(138), ext(140)},
    {SDL_SCANCODE_HOME, ext(scan_home), ext(scan_home), ext(119), ext(151)},
    {SDL_SCANCODE_UP, ext(scan_up), ext(scan_up), ext(141), ext(152)},
    {SDL_SCANCODE_PAGEUP, ext(scan_page_up), ext(scan_page_up), ext(132), ext(153)},
    {SDL_SCANCODE_LEFT, ext(scan_left), ext(scan_left), ext(115), ext(155)},
    {SDL_SCANCODE_RIGHT, ext(scan_right), ext(scan_right), ext(116), ext(157)},
    {SDL_SCANCODE_END, ext(scan_end), ext(scan_end), ext(117), ext(159)},
    {SDL_SCANCODE_DOWN, ext(scan_down), ext(scan_down), ext(145), ext(160)},
    {SDL_SCANCODE_PAGEDOWN, ext(scan_page_down), ext(scan_page_down), ext(118), ext(161)},
    {SDL_SCANCODE_INSERT, ext(scan_insert), ext(scan_insert), ext(146), ext(162)},
    {SDL_SCANCODE_DELETE, ext(scan_delete), ext(scan_delete), ext(147), ext(163)},
    // Characters come as typed text; Ctrl and Alt give the codes of the key's position.
    {SDL_SCANCODE_1, 0, 0, 0, ext(120)},
    {SDL_SCANCODE_2, 0, 0, ext(3), ext(121)},
    {SDL_SCANCODE_3, 0, 0, 0, ext(122)},
    {SDL_SCANCODE_4, 0, 0, 0, ext(123)},
    {SDL_SCANCODE_5, 0, 0, 0, ext(124)},
    {SDL_SCANCODE_6, 0, 0, 30, ext(125)},
    {SDL_SCANCODE_7, 0, 0, 0, ext(126)},
    {SDL_SCANCODE_8, 0, 0, 0, ext(127)},
    {SDL_SCANCODE_9, 0, 0, 0, ext(128)},
    {SDL_SCANCODE_0, 0, 0, 0, ext(129)},
    {SDL_SCANCODE_MINUS, 0, 0, 31, ext(130)},
    {SDL_SCANCODE_EQUALS, 0, 0, 0, ext(131)},
    {SDL_SCANCODE_LEFTBRACKET, 0, 0, 27, ext(26)},
    {SDL_SCANCODE_RIGHTBRACKET, 0, 0, 29, ext(27)},
    {SDL_SCANCODE_BACKSLASH, 0, 0, 28, ext(43)},
    {SDL_SCANCODE_SEMICOLON, 0, 0, 0, ext(39)},
    {SDL_SCANCODE_APOSTROPHE, 0, 0, 0, ext(40)},
    {SDL_SCANCODE_GRAVE, 0, 0, 0, ext(41)},
    {SDL_SCANCODE_COMMA, 0, 0, 0, ext(51)},
    {SDL_SCANCODE_PERIOD, 0, 0, 0, ext(52)},
    {SDL_SCANCODE_SLASH, 0, 0, 0, ext(53)},
};

// The keypad's second labels, used while Num Lock is off; Shift gives the digits as text.
constexpr KeyRow keypad_rows[] = {
    {SDL_SCANCODE_KP_7, ext(scan_home), 0, ext(119), 0},
    {SDL_SCANCODE_KP_8, ext(scan_up), 0, ext(141), 0},
    {SDL_SCANCODE_KP_9, ext(scan_page_up), 0, ext(132), 0},
    {SDL_SCANCODE_KP_4, ext(scan_left), 0, ext(115), 0},
    {SDL_SCANCODE_KP_6, ext(scan_right), 0, ext(116), 0},
    {SDL_SCANCODE_KP_1, ext(scan_end), 0, ext(117), 0},
    {SDL_SCANCODE_KP_2, ext(scan_down), 0, ext(145), 0},
    {SDL_SCANCODE_KP_3, ext(scan_page_down), 0, ext(118), 0},
    {SDL_SCANCODE_KP_0, ext(scan_insert), 0, ext(146), 0},
    {SDL_SCANCODE_KP_PERIOD, ext(scan_delete), 0, ext(147), 0},
};

// The PC scan codes of the letter keys A to Z, the second code of Alt+letter.
constexpr int letter_scan_codes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                       49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The lock keys are listed along with both sides of Shift, Ctrl, Alt and GUI.
constexpr SDL_Scancode modifier_keys[] = {
    SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT,   SDL_SCANCODE_LCTRL,   SDL_SCANCODE_RCTRL,
    SDL_SCANCODE_LALT,   SDL_SCANCODE_RALT,     SDL_SCANCODE_LGUI,    SDL_SCANCODE_RGUI,
    SDL_SCANCODE_MODE,   SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK};

// Returns null when the key has no row, which callers must check before choosing a column.
const KeyRow* find_row(const KeyRow* first, const KeyRow* last, SDL_Scancode scancode) {
  for (const KeyRow* row = first; row != last; ++row)
    if (row->scancode == scancode) return row;
  return nullptr;
}

// With several modifiers held, Alt wins over Ctrl and Ctrl over Shift: Ctrl+Shift+F1 gives
// ext(94), the Ctrl code. Num Lock and Caps Lock do not matter here.
int column(const KeyRow& row, std::uint16_t modifiers) {
  if (modifiers & KMOD_ALT) return row.alt;
  if (modifiers & KMOD_CTRL) return row.ctrl;
  if (modifiers & KMOD_SHIFT) return row.shift;
  return row.plain;
}

// Letters: Ctrl follows the layout's letter, Alt the key's position, as on a PC.
int letter_code(SDL_Scancode scancode, SDL_Keycode symbol, std::uint16_t modifiers) {
  // SDL numbers the scancodes A to Z consecutively, so the difference is 0 to 25 and fits
  // letter_scan_codes. The caller has to make sure that the key is in that range.
  int position = scancode - SDL_SCANCODE_A;
  if (modifiers & KMOD_ALT) return ext(letter_scan_codes[position]);
  if (!(modifiers & KMOD_CTRL)) return 0;
  // On a German layout the key at the Y position carries the symbol z, so Ctrl gives 26, while Alt
  // still gives ext(21) for the position.
  if (symbol >= SDLK_a && symbol <= SDLK_z) return static_cast<int>(symbol - SDLK_a) + 1;
  // A layout without Latin letters falls back to the position, so that Ctrl with the key at A
  // still gives 1.
  return position + 1;
}

int table_code(SDL_Scancode scancode, SDL_Keycode symbol, std::uint16_t modifiers) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return letter_code(scancode, symbol, modifiers);
  // The keypad rows come first, and a row found there is final even if its column is 0, as with
  // Shift, so that the digit can come as text. With Num Lock on, the digit keys are in neither
  // table and give 0 as well.
  if (!(modifiers & KMOD_NUM)) {
    if (const KeyRow* row = find_row(std::begin(keypad_rows), std::end(keypad_rows), scancode))
      return column(*row, modifiers);
  }
  const KeyRow* row = find_row(std::begin(key_rows), std::end(key_rows), scancode);
  return row ? column(*row, modifiers) : 0;
}

// One UTF-8 sequence from `p`; advances past it, and gives U+FFFD for a malformed one.
char32_t next_character(std::string_view text, std::size_t& p) {
  unsigned char lead = static_cast<unsigned char>(text[p++]);
  // The lead byte's high bits tell how many bytes follow: C3h gives 1, E2h gives 2 and F0h gives
  // 3. A stray continuation byte such as 80h matches none of them and gives -1.
  int more = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (more < 0) return 0xFFFD;
  // The shift leaves just the payload bits of the lead: five for one following byte, four for two,
  // three for three. So C3h A9h yields 3, then 3 * 64 + 41 = 233, which is é.
  char32_t c = more == 0 ? lead : lead & (0x3F >> more);
  for (int i = 0; i < more; ++i) {
    // The byte that breaks a sequence is not consumed, so the next call starts with it and a good
    // character after a broken one survives.
    if (p >= text.size() || (static_cast<unsigned char>(text[p]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(text[p++]) & 0x3F);
  }
  return c;
}

}  // namespace

// An extended key becomes two codes, a 0 and then its scan code: Shift+F1 is 154h in the table and
// yields 0, 84. A plain character yields one code, and a key without an entry an empty result, for
// which text_wanted then decides.
DosKey dos_key(SDL_Scancode scancode, SDL_Keycode symbol, std::uint16_t modifiers) {
  int code = table_code(scancode, symbol, modifiers);
  if (code == 0) return {};
  if (code & 0x100) return {2, {0, code & 0xFF}};
  return {1, {code, 0}};
}

// A key that already gave codes must not also be taken as text, or it would count twice. With Ctrl
// or Alt held text is refused even if the table had nothing, as for Ctrl+1.
bool text_wanted(const DosKey& key, std::uint16_t modifiers) {
  return key.count == 0 && !(modifiers & (KMOD_ALT | KMOD_CTRL));
}

// The loop ends on malformed input too, because next_character advances by at least one byte each
// time. Characters for which unicode_to_cp437 gives no positive code are left out, and new codes
// are appended to those already in the list.
void text_codes(std::string_view utf8, std::vector<int>& codes) {
  for (std::size_t p = 0; p < utf8.size();) {
    int code = unicode_to_cp437(next_character(utf8, p));
    if (code > 0) codes.push_back(code);
  }
}

bool modifier_key(SDL_Scancode scancode) {
  for (SDL_Scancode key : modifier_keys)
    if (key == scancode) return true;
  return false;
}
