#pragma once
// The keyboard, as the BIOS keyboard services give it.

bool kb_hit();   // is a key waiting? Never blocks, never consumes
// After kb_hit said no: how many of the next `wanted` tests (at most) may be skipped because
// they are sure to say no as well. They count as made; a loop that tests once a step asks for
// no more tests than it will make.
long kb_quiet_tests(long wanted);
int kb_read();   // wait for the next code: a character, or 0 and then a scan code

// Codes of the keys the program names.
enum KeyCode : int { key_backspace = 8, key_tab = 9, key_enter = 13, key_esc = 27 };

// Scan codes of the extended keys (the second code after 0).
enum ScanCode : int {
  scan_f1 = 59, scan_f2, scan_f3, scan_f4, scan_f5, scan_f6, scan_f7, scan_f8, scan_f9, scan_f10,
  scan_home = 71, scan_up = 72, scan_page_up = 73, scan_left = 75, scan_right = 77,
  scan_end = 79, scan_down = 80, scan_page_down = 81, scan_insert = 82, scan_delete = 83,
  scan_f11 = 133, scan_f12 = 134,
};
