#pragma once
// The meeting point of the program's thread and the window's thread. The window's thread owns
// everything of the host's window; the program's thread owns the machine and hands copies of
// the screen over. The methods hold the locking rules of both sides. For the back ends only.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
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
  void close();  // the window was asked to close: the program ends
  // Each round: false once the program has stopped. A title the program set goes to
  // `show_title` (a screen saver's window has none); a copy of the screen that came is swapped
  // into `arrived`, and `came` says so; when `due` and no copy is awaited, one is asked for, and
  // `asked` says so.
  bool trade(bool due, const std::function<void(const std::string&)>& show_title, ScreenState& arrived, bool& came,
             bool& asked);

  // The program's thread. Until the window has opened (true) or failed (`why`).
  bool wait_open(std::string& why);
  // What the window asked besides the keys, for the program to act on outside the lock.
  struct Asked {
    int speed_steps = 0;  // Ctrl+F12 presses less Ctrl+F11 presses since the last answer
    bool closed = false, paused = false;
  };
  // Answers the window: a copy of the screen if one is wanted, and the codes typed, to `codes`.
  Asked answer(std::deque<int>& codes);
  // Until attention is raised, or `seconds` have passed (negative: no limit).
  void wait_attention(double seconds = -1);
  void set_title(const std::string& text);
  void stop_window();  // the window's thread ends
  int take_buttons() { return buttons_down.load() | buttons_pressed.exchange(0); }  // down, or pressed since

  // With the mutex held: tell the program there is something for it.
  void raise() {
    attention.store(true, std::memory_order_relaxed);
    to_program.notify_all();
  }
};
