// The key tables: USB HID usages to PC codes, by modifier.
#include "host/key_tables.h"

#include <iterator>

#include "host/cp437.h"
#include "platform/keyboard.h"

namespace {

// A table entry: a character 1 to 255, 0x100 plus a scan code for an extended key, or 0 for none.
constexpr int ext(int scan) { return 0x100 | scan; }

// Codes are picked by modifier in `column`. A 0 means that the key gives no code of its own there:
// without Ctrl or Alt its character is awaited as typed text, with either of them nothing comes.
struct KeyRow {
  int usage;
  int plain, shift, ctrl, alt;
};

// USB HID usages, keyboard page.
enum Usage : int {
  // Enumerators count up from 30, so their order is their value: u_0 is 39, u_return 40, u_f1 58,
  // u_up 82. One put in or left out in the middle would shift those behind it, up to the restart
  // at 224.
  u_1 = 30, u_2, u_3, u_4, u_5, u_6, u_7, u_8, u_9, u_0,
  u_return, u_escape, u_backspace, u_tab, u_space, u_minus, u_equals, u_left_bracket, u_right_bracket,
  u_backslash, u_non_us_hash, u_semicolon, u_apostrophe, u_grave, u_comma, u_period, u_slash, u_caps_lock,
  u_f1, u_f2, u_f3, u_f4, u_f5, u_f6, u_f7, u_f8, u_f9, u_f10, u_f11, u_f12,
  u_print_screen, u_scroll_lock, u_pause, u_insert, u_home, u_page_up, u_delete, u_end, u_page_down,
  u_right, u_left, u_down, u_up, u_num_lock, u_kp_divide, u_kp_multiply, u_kp_minus, u_kp_plus, u_kp_enter,
  u_kp_1, u_kp_2, u_kp_3, u_kp_4, u_kp_5, u_kp_6, u_kp_7, u_kp_8, u_kp_9, u_kp_0, u_kp_period,
  u_left_ctrl = 224, u_left_shift, u_left_alt, u_left_gui, u_right_ctrl, u_right_shift, u_right_alt, u_right_gui,
  u_mode = 257,  // SDL's AltGr-like mode switch, past the page's usages
};

// Space gives 32 here with Ctrl or Alt, since typed text is not taken then; alone or with Shift
// its 0 leaves it to the text.
constexpr KeyRow key_rows[] = {
    {u_escape, 27, 27, 27, ext(1)},
    {u_backspace, 8, 8, 127, ext(14)},
    {u_tab, 9, ext(15), ext(148), ext(165)},
    {u_return, 13, 13, 10, ext(28)},
    {u_kp_enter, 13, 13, 10, ext(166)},
    {u_space, 0, 0, 32, 32},
    {u_f1, ext(scan_f1), ext(84), ext(94), ext(104)},
    {u_f2, ext(scan_f2), ext(85), ext(95), ext(105)},
    {u_f3, ext(scan_f3), ext(86), ext(96), ext(106)},
    {u_f4, ext(scan_f4), ext(87), ext(97), ext(107)},
    {u_f5, ext(scan_f5), ext(88), ext(98), ext(108)},
    {u_f6, ext(scan_f6), ext(89), ext(99), ext(109)},
    {u_f7, ext(scan_f7), ext(90), ext(100), ext(110)},
    {u_f8, ext(scan_f8), ext(91), ext(101), ext(111)},
    {u_f9, ext(scan_f9), ext(92), ext(102), ext(112)},
    {u_f10, ext(scan_f10), ext(93), ext(103), ext(113)},
    {u_f11, ext(scan_f11), ext(135), ext(137), ext(139)},
    {u_f12, ext(scan_f12), ext(136), ext(138), ext(140)},
    {u_home, ext(scan_home), ext(scan_home), ext(119), ext(151)},
    {u_up, ext(scan_up), ext(scan_up), ext(141), ext(152)},
    {u_page_up, ext(scan_page_up), ext(scan_page_up), ext(132), ext(153)},
    {u_left, ext(scan_left), ext(scan_left), ext(115), ext(155)},
    {u_right, ext(scan_right), ext(scan_right), ext(116), ext(157)},
    {u_end, ext(scan_end), ext(scan_end), ext(117), ext(159)},
    {u_down, ext(scan_down), ext(scan_down), ext(145), ext(160)},
    {u_page_down, ext(scan_page_down), ext(scan_page_down), ext(118), ext(161)},
    {u_insert, ext(scan_insert), ext(scan_insert), ext(146), ext(162)},
    {u_delete, ext(scan_delete), ext(scan_delete), ext(147), ext(163)},
    // Characters come as typed text; Ctrl and Alt give the codes of the key's position.
    {u_1, 0, 0, 0, ext(120)},
    {u_2, 0, 0, ext(3), ext(121)},
    {u_3, 0, 0, 0, ext(122)},
    {u_4, 0, 0, 0, ext(123)},
    {u_5, 0, 0, 0, ext(124)},
    {u_6, 0, 0, 30, ext(125)},
    {u_7, 0, 0, 0, ext(126)},
    {u_8, 0, 0, 0, ext(127)},
    {u_9, 0, 0, 0, ext(128)},
    {u_0, 0, 0, 0, ext(129)},
    {u_minus, 0, 0, 31, ext(130)},
    {u_equals, 0, 0, 0, ext(131)},
    {u_left_bracket, 0, 0, 27, ext(26)},
    {u_right_bracket, 0, 0, 29, ext(27)},
    {u_backslash, 0, 0, 28, ext(43)},
    {u_semicolon, 0, 0, 0, ext(39)},
    {u_apostrophe, 0, 0, 0, ext(40)},
    {u_grave, 0, 0, 0, ext(41)},
    {u_comma, 0, 0, 0, ext(51)},
    {u_period, 0, 0, 0, ext(52)},
    {u_slash, 0, 0, 0, ext(53)},
};

// The keypad's second labels, used while Num Lock is off; Shift gives the digits as text.
constexpr KeyRow keypad_rows[] = {
    {u_kp_7, ext(scan_home), 0, ext(119), 0},
    {u_kp_8, ext(scan_up), 0, ext(141), 0},
    {u_kp_9, ext(scan_page_up), 0, ext(132), 0},
    {u_kp_4, ext(scan_left), 0, ext(115), 0},
    {u_kp_6, ext(scan_right), 0, ext(116), 0},
    {u_kp_1, ext(scan_end), 0, ext(117), 0},
    {u_kp_2, ext(scan_down), 0, ext(145), 0},
    {u_kp_3, ext(scan_page_down), 0, ext(118), 0},
    {u_kp_0, ext(scan_insert), 0, ext(146), 0},
    {u_kp_period, ext(scan_delete), 0, ext(147), 0},
};

// The PC scan codes of the letter keys A to Z, the second code of Alt+letter.
constexpr int letter_scan_codes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                       49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The locks count too, so that pressing one does not end a pause in host_key_use.
constexpr int modifier_keys[] = {u_left_shift, u_right_shift, u_left_ctrl,  u_right_ctrl, u_left_alt,    u_right_alt,
                                 u_left_gui,   u_right_gui,   u_mode,       u_caps_lock,  u_num_lock,    u_scroll_lock};

// KeyboardEvent.code names of the keys besides the letters ("KeyA") and digits ("Digit1").
struct CodeName {
  std::string_view name;
  int usage;
};
// Names must match in full and in case. Keypad digits keep usages of their own: Numpad1 is 89, not
// the 30 of Digit1, which lets the Num Lock rule find them in keypad_rows.
constexpr CodeName code_names[] = {
    {"Enter", u_return}, {"Escape", u_escape}, {"Backspace", u_backspace}, {"Tab", u_tab}, {"Space", u_space},
    {"Minus", u_minus}, {"Equal", u_equals}, {"BracketLeft", u_left_bracket}, {"BracketRight", u_right_bracket},
    {"Backslash", u_backslash}, {"IntlHash", u_non_us_hash}, {"Semicolon", u_semicolon}, {"Quote", u_apostrophe},
    {"Backquote", u_grave}, {"Comma", u_comma}, {"Period", u_period}, {"Slash", u_slash}, {"CapsLock", u_caps_lock},
    {"F1", u_f1}, {"F2", u_f2}, {"F3", u_f3}, {"F4", u_f4}, {"F5", u_f5}, {"F6", u_f6}, {"F7", u_f7}, {"F8", u_f8},
    {"F9", u_f9}, {"F10", u_f10}, {"F11", u_f11}, {"F12", u_f12}, {"PrintScreen", u_print_screen},
    {"ScrollLock", u_scroll_lock}, {"Pause", u_pause}, {"Insert", u_insert}, {"Home", u_home},
    {"PageUp", u_page_up}, {"Delete", u_delete}, {"End", u_end}, {"PageDown", u_page_down},
    {"ArrowRight", u_right}, {"ArrowLeft", u_left}, {"ArrowDown", u_down}, {"ArrowUp", u_up},
    {"NumLock", u_num_lock}, {"NumpadDivide", u_kp_divide}, {"NumpadMultiply", u_kp_multiply},
    {"NumpadSubtract", u_kp_minus}, {"NumpadAdd", u_kp_plus}, {"NumpadEnter", u_kp_enter},
    {"Numpad1", u_kp_1}, {"Numpad2", u_kp_2}, {"Numpad3", u_kp_3}, {"Numpad4", u_kp_4}, {"Numpad5", u_kp_5},
    {"Numpad6", u_kp_6}, {"Numpad7", u_kp_7}, {"Numpad8", u_kp_8}, {"Numpad9", u_kp_9}, {"Numpad0", u_kp_0},
    {"NumpadDecimal", u_kp_period}, {"ControlLeft", u_left_ctrl}, {"ShiftLeft", u_left_shift},
    {"AltLeft", u_left_alt}, {"MetaLeft", u_left_gui}, {"ControlRight", u_right_ctrl},
    {"ShiftRight", u_right_shift}, {"AltRight", u_right_alt}, {"MetaRight", u_right_gui},
};

const KeyRow* find_row(const KeyRow* first, const KeyRow* last, int usage) {
  for (const KeyRow* row = first; row != last; ++row)
    if (row->usage == usage) return row;
  return nullptr;
}

// Alt wins over Ctrl, and Ctrl over Shift: Ctrl+Shift+F1 gives Ctrl's code 94, and Ctrl+Alt+F1
// gives Alt's 104.
int column(const KeyRow& row, unsigned modifiers) {
  if (modifiers & key_alt) return row.alt;
  if (modifiers & key_ctrl) return row.ctrl;
  if (modifiers & key_shift) return row.shift;
  return row.plain;
}

// Letters: Ctrl follows the layout's letter, Alt the key's position, as on a PC.
int letter_code(int usage, char32_t layout_letter, unsigned modifiers) {
  // 0 to 25, given that the caller has checked for a letter's usage; outside that range the scan
  // code table would be overrun. Alt+Z is usage 29, position 25, scan code 44.
  int position = usage - hid::a;
  if (modifiers & key_alt) return ext(letter_scan_codes[position]);
  if (!(modifiers & key_ctrl)) return 0;
  // Ctrl+A to Ctrl+Z are 1 to 26. A key at position 16 that the layout labels `a` gives 1; with no
  // letter a to z from the layout it gives 17.
  if (layout_letter >= U'a' && layout_letter <= U'z') return static_cast<int>(layout_letter - U'a') + 1;
  return position + 1;
}

// Tries letters, then the keypad's second labels, then the common rows. With Num Lock on, keypad
// digits have no row in key_rows, give 0 and so come as text, while the keypad's Enter is found
// there either way.
int table_code(int usage, char32_t layout_letter, unsigned modifiers) {
  if (usage >= hid::a && usage <= hid::z) return letter_code(usage, layout_letter, modifiers);
  if (!(modifiers & key_num_lock)) {
    // A row found here is final even when its column is 0: Shift with keypad 7 must become the
    // typed digit.
    if (const KeyRow* row = find_row(std::begin(keypad_rows), std::end(keypad_rows), usage))
      return column(*row, modifiers);
  }
  const KeyRow* row = find_row(std::begin(key_rows), std::end(key_rows), usage);
  return row ? column(*row, modifiers) : 0;
}

// One UTF-8 sequence from `p`; advances past it, and gives U+FFFD for a malformed one.
char32_t next_character(std::string_view text, std::size_t& p) {
  // One byte is consumed whatever follows, so the loop in text_codes ends even on malformed text.
  // The cast keeps bytes from 80h up from turning negative where char is signed.
  unsigned char lead = static_cast<unsigned char>(text[p++]);
  int more = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (more < 0) return 0xFFFD;
  // The mask keeps the lead's payload: 1Fh, 0Fh or 07h for one, two or three more bytes. C3h A9h
  // gives 3, then 3 * 64 + 29h = E9h.
  char32_t c = more == 0 ? lead : lead & (0x3F >> more);
  for (int i = 0; i < more; ++i) {
    // The byte that breaks a sequence is left unread, to begin the next character: C3h 41h gives
    // U+FFFD and then A.
    if (p >= text.size() || (static_cast<unsigned char>(text[p]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(text[p++]) & 0x3F);
  }
  return c;
}

}  // namespace

// Unpacks the table's one-number form: Ctrl+F1 is 15Eh and becomes the two codes 0 and 94, Escape
// is 27 and becomes that one code.
DosKey pc_key(int usage, char32_t layout_letter, unsigned modifiers) {
  int code = table_code(usage, layout_letter, modifiers);
  if (code == 0) return {};
  if (code & 0x100) return {2, {0, code & 0xFF}};
  return {1, {code, 0}};
}

bool typed_text_wanted(const DosKey& key, unsigned modifiers) {
  // A key with a code of its own is refused here, so that Enter does not count twice if the host
  // reports text for it as well.
  return key.count == 0 && !(modifiers & (key_alt | key_ctrl));
}

void text_codes(std::string_view utf8, std::vector<int>& codes) {
  for (std::size_t p = 0; p < utf8.size();) {
    int code = unicode_to_cp437(next_character(utf8, p));
    if (code > 0) codes.push_back(code);
  }
}

bool modifier_usage(int usage) {
  for (int key : modifier_keys)
    if (key == usage) return true;
  return false;
}

int usage_of_code(std::string_view code) {
  // The length is tested first, so that code[3] exists. KeyC gives 4 + 2 = 6.
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') return hid::a + (code[3] - 'A');
  // Usages run 1 to 9 and then 0, so Digit7 is 30 + 6 = 36 but Digit0 needs a case of its own, 39.
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return code[5] == '0' ? u_0 : u_1 + (code[5] - '1');
  for (const CodeName& entry : code_names)
    if (entry.name == code) return entry.usage;
  return 0;
}
