#include "host/window_link.h"

void WindowLink::report_open(bool opened, const std::string& why) {
  std::lock_guard lock(mutex);
  if (opened)
    started = true;
  else
    failure = why;
  to_program.notify_all();
}

bool WindowLink::press_key(const HostKey& key, bool& text_follows) {
  text_follows = false;
  std::lock_guard lock(mutex);
  switch (host_key_use(key, paused, speed_steps)) {
    case KeyUse::Swallowed: return false;
    case KeyUse::HostChanged: raise(); return false;
    case KeyUse::Fullscreen: return true;
    case KeyUse::Program: break;
  }
  DosKey code = pc_key(key.usage, key.layout_letter, key.modifiers);
  text_follows = typed_text_wanted(code, key.modifiers);
  for (int i = 0; i < code.count; ++i) keys.push_back(code.codes[i]);
  if (code.count) raise();
  return false;
}

void WindowLink::type_text(std::string_view utf8) {
  std::lock_guard lock(mutex);
  if (paused) return;
  std::size_t before = keys.size();
  text_codes(utf8, keys);
  if (keys.size() != before) raise();
}

void WindowLink::mouse_button(int bit, bool down) {
  if (down) {
    buttons_down.fetch_or(bit);
    buttons_pressed.fetch_or(bit);
  } else {
    buttons_down.fetch_and(~bit);
  }
}
