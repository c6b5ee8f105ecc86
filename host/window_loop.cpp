/*
 * Runs the window's thread as one loop: wait, take input, trade with the program through the feed,
 * then draw. PcInput sends keys, text and buttons to the link, while the feed hears of other input
 * and of closing. The feed also decides between a whole redraw and a partial one, which reuses the
 * pixels and size kept from the last whole one.
 */
#include "host/window_loop.h"

#include <algorithm>
#include <optional>

namespace {

// The window's input for the emulated PC: keys, text and buttons through the link, the rest to
// the feed.
class PcInput final : public WindowInput {
 public:
  PcInput(WindowLink& link, FrameFeed& feed) : link_(link), feed_(feed) {}
  bool key(const HostKey& key, bool& text_follows) override { return link_.press_key(key, text_follows); }
  void text(std::string_view utf8) override { link_.type_text(utf8); }
  void button(int bit, bool down) override { link_.mouse_button(bit, down); }
  void came() override { feed_.input_came(); }
  void close() override {
    if (!feed_.ended()) feed_.close_requested();
  }

 private:
  WindowLink& link_;
  FrameFeed& feed_;
};

class Loop {
 public:
  Loop(WindowLink& link, HostWindow& window) : link_(link), window_(window), feed_(link), input_(link, feed_) {}
  void run();

 private:
  void show(Blink blink);

  WindowLink& link_;
  HostWindow& window_;
  FrameFeed feed_;
  PcInput input_;
  // Starts true so that the first round hides the host's cursor unless the program's is showing.
  bool cursor_shown_ = true;
  std::uint32_t* pixels_ = nullptr;
  Size frame_pixels_;
};

void Loop::run() {
  double start = window_.now_ms();
  auto set_title = [this](const std::string& title) { window_.set_title(title); };
  for (;;) {
    window_.wait(feed_.wait_ms(window_.now_ms()));
    window_.handle_input(input_);
    if (!feed_.ended() && window_.end_asked()) feed_.close_requested();
    if (!feed_.exchange(window_.now_ms(), set_title)) return;
    // After the end nothing more is drawn, but the rounds go on until exchange() returns false.
    if (feed_.ended()) continue;
    if (!link_.hack) {
      bool wanted = link_.mouse_cursor.load(std::memory_order_relaxed);
      if (wanted != cursor_shown_) window_.show_mouse_cursor(wanted);
      cursor_shown_ = wanted;
    }
    if (std::optional<Size> display = feed_.take_frame()) window_.fit(*display);
    show(blink_at((window_.now_ms() - start) / 1000.0));
  }
}

// The whole window when its size or the mode changed; otherwise only the changed parts, or the
// text cells that blink. In a screen saver's window a text screen is black, never shown.
void Loop::show(Blink blink) {
  bool whole = feed_.whole_needed(frame_pixels_);
  // Leaving here or without pixels skips shown_all(), so the feed is not told that the changes
  // were shown.
  if (!window_.prepare(whole)) return;
  if (whole || !pixels_) {
    const ScreenState& shown = feed_.shown();
    Size size = frame_size(shown);
    pixels_ = window_.frame(size);
    // A null here makes the next round that gets this far try a whole redraw again.
    if (!pixels_) return;
    frame_pixels_ = size;
    std::fill(pixels_, pixels_ + static_cast<std::size_t>(size.width) * size.height, 0xFF000000u);
    if (shown.graphics || !link_.hack) draw_screen(shown, blink, pixels_, size.width);
    feed_.drew_whole(blink);
    Size display = display_size(size), room = window_.drawing_size();
    window_.present_whole(link_.hack ? fill_frame(display, room) : place_frame(display, room));
  } else {
    feed_.draw_parts(blink, pixels_, frame_pixels_.width);
    window_.present(feed_.damage());
  }
  feed_.shown_all();
}

}  // namespace

// Integer division rounds the factor down. With a text display of 640 by 480, say, a room of 1920
// by 1080 gives min(1728 / 640, 972 / 480) = 2, so 1280 by 960. A room too small for one multiple
// still gets factor 1, never an empty window.
Size first_window_size(Size room) {
  Size text = display_size({console_columns * cell_width, console_rows * cell_height});
  int factor = std::max(1, std::min(room.width * 9 / 10 / text.width, room.height * 9 / 10 / text.height));
  return {text.width * factor, text.height * factor};
}

void run_window_loop(WindowLink& link, HostWindow& window) { Loop(link, window).run(); }
