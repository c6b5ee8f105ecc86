#pragma once
// The keys that belong to the host's window before the emulated PC sees them: Pause holds the
// program until the next key, which is swallowed; Ctrl+F11 and Ctrl+F12 set the emulator's pace;
// Alt+Enter switches full screen. In USB HID usages, for every back end with a real keyboard.
#include "host/key_tables.h"

// One key press as a host reports it.
struct HostKey {
  int usage = 0;              // USB HID usage (page 7)
  char32_t layout_letter = 0; // the lower-case letter the layout puts on the key, or 0
  unsigned modifiers = 0;     // KeyModifier bits
  bool repeat = false;        // held down, not pressed anew
};

enum class KeyUse {
  Program,     // the program's: its code follows
  Swallowed,   // held, or a modifier while paused: nothing changes
  HostChanged, // paused, resumed or the pace stepped: the program should look
  Fullscreen,  // Alt+Enter, pressed anew
};

// `paused` and `speed_steps` (Ctrl+F12 presses less Ctrl+F11 presses) are the host's state,
// changed here.
KeyUse host_key_use(const HostKey& key, bool& paused, int& speed_steps);
