/*
 * Sorts a key press into the host's or the program's, testing the paused state first so that no
 * other rule runs during a pause.
 */
#include "host/key_rules.h"

KeyUse host_key_use(const HostKey& key, bool& paused, int& speed_steps) {
  if (paused) {
    if (modifier_usage(key.usage) || key.usage == hid::pause) return KeyUse::Swallowed;
    paused = false;
    return KeyUse::HostChanged;
  }
  if (key.usage == hid::pause) {
    paused = true;
    return KeyUse::HostChanged;
  }
  if ((key.usage == hid::f11 || key.usage == hid::f12) && (key.modifiers & key_ctrl)) {
    speed_steps += key.usage == hid::f12 ? 1 : -1;  // the emulator's, not the program's
    return KeyUse::HostChanged;
  }
  // A held Alt+Enter repeats; the repeats are swallowed so that full screen does not flip back and
  // forth.
  if ((key.usage == hid::enter || key.usage == hid::keypad_enter) && (key.modifiers & key_alt))
    return key.repeat ? KeyUse::Swallowed : KeyUse::Fullscreen;
  return KeyUse::Program;
}
