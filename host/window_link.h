#pragma once
// The meeting point of the program's thread and the window's thread. The window's thread owns
// everything of the host's window; the program's thread owns the machine and hands copies of
// the screen over. The methods hold the locking rules of the window's side. For the back ends
// only.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/key_rules.h"
#include "host/monitor.h"

struct WindowLink {
  // Fixed before the window's thread starts.
  bool hack = false;                 // drawing into another client's window
  unsigned long foreign_window = 0;  // the host's id of it, 0 for the root window
  bool fullscreen = false;

  std::mutex mutex;
  std::condition_variable to_program;  // attention was raised, or the window has started
  // Read without the lock in the program's key test, so that it costs one load.
  std::atomic<bool> attention{false};

  // Window to program, under the mutex.
  bool started = false;
  std::string failure;       // why the window could not open
  std::vector<int> keys;     // codes typed since the program last looked
  bool frame_wanted = false;
  bool paused = false;       // the Pause key holds the program
  int speed_steps = 0;       // Ctrl+F12 presses less Ctrl+F11 presses
  bool closed = false;

  // Program to window, under the mutex.
  ScreenState frame;         // the screen as it stood when a frame was wanted
  bool frame_ready = false;
  std::string title;         // the window's title, naming the pace
  bool title_changed = false;
  bool stop = false;

  // Lock-free both ways.
  std::atomic<bool> mouse_cursor{false};  // the driver's cursor is showing
  std::atomic<int> buttons_down{0};       // bit 0 left, bit 1 right
  std::atomic<int> buttons_pressed{0};    // pressed since the program last asked

  // The window's thread. Once, when the window has opened or failed (an empty `failure` is
  // "opened").
  void report_open(bool opened, const std::string& failure);
  // A key press through the host's rules, its code to the program unless they take it; true
  // when the window should switch full screen. `text_follows` says whether the typed text that
  // follows is the key's character.
  bool press_key(const HostKey& key, bool& text_follows);
  void type_text(std::string_view utf8);  // to the program, unless Pause holds it
  void mouse_button(int bit, bool down);  // bit 1 left, 2 right

  // With the mutex held: tell the program there is something for it.
  void raise() {
    attention.store(true, std::memory_order_relaxed);
    to_program.notify_all();
  }
};
