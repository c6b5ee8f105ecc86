/*
 * Passes requests and results between two threads under one mutex. The window's side leaves keys,
 * a frame request or a close and calls raise(); the program's side then collects them in answer().
 * A frame makes a round trip: trade() asks for it, answer() captures it, and a later trade() swaps
 * it out.
 */
#include "host/window_link.h"

#include <chrono>
#include <utility>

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
    // Keeps a click shorter than the program's polling: bit 1 pressed and released between two
    // looks leaves buttons_down 0 but buttons_pressed 1, so take_buttons() still returns 1, once.
    buttons_pressed.fetch_or(bit);
  } else {
    buttons_down.fetch_and(~bit);
  }
}

void WindowLink::close() {
  std::lock_guard lock(mutex);
  closed = true;
  raise();
}

bool WindowLink::trade(bool due, const std::function<void(const std::string&)>& show_title, ScreenState& arrived,
                       bool& came, bool& asked) {
  came = asked = false;
  std::lock_guard lock(mutex);
  if (stop) return false;
  if (title_changed) {
    if (!hack) show_title(title);
    title_changed = false;
  }
  if (frame_ready) {
    std::swap(frame, arrived);
    frame_ready = false;
    came = true;
  }
  // One request at a time: frame_wanted stays set until answer() has captured, so a slow program
  // is not asked again.
  if (!frame_wanted && due) {
    frame_wanted = true;
    raise();
    asked = true;
  }
  return true;
}

bool WindowLink::wait_open(std::string& why) {
  std::unique_lock lock(mutex);
  // A failure must bring a non-empty reason, or this wait goes on. A report made before the wait
  // began counts too, as the condition is tested first.
  to_program.wait(lock, [this] { return started || !failure.empty(); });
  why = failure;
  return started;
}

WindowLink::Asked WindowLink::answer(std::deque<int>& codes) {
  std::lock_guard lock(mutex);
  // Cleared under the mutex that raise() needs, so whatever is raised later sets the flag again
  // and is not lost.
  attention.store(false, std::memory_order_relaxed);
  if (frame_wanted) {
    capture_screen(frame);
    frame_wanted = false;
    frame_ready = true;
  }
  codes.insert(codes.end(), keys.begin(), keys.end());
  keys.clear();
  // The steps are taken and zeroed so that they count once; closed and paused are states and stay.
  Asked asked{std::exchange(speed_steps, 0), closed, paused};
  return asked;
}

void WindowLink::wait_attention(double seconds) {
  std::unique_lock lock(mutex);
  auto raised = [this] { return attention.load(std::memory_order_relaxed); };
  if (seconds < 0)
    to_program.wait(lock, raised);
  else
    to_program.wait_for(lock, std::chrono::duration<double>(seconds), raised);
}

void WindowLink::set_title(const std::string& text) {
  std::lock_guard lock(mutex);
  // Of two titles set between rounds, the window shows just the later.
  title = text;
  title_changed = true;
}

void WindowLink::stop_window() {
  std::lock_guard lock(mutex);
  stop = true;
}
