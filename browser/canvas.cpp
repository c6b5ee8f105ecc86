/*
 * Turns the text or graphics screen into RGBA pixels for the page, and skips the work when nothing
 * visible has changed. Each paint captures the screen and compares it with the last one shown.
 * When they differ, the two states are swapped, the new one is drawn as packed pixels, and these
 * are unpacked into bytes for js_put_frame.
 */
#include "browser/canvas.h"

#include <emscripten.h>

#include "browser/browser_js.h"

void Canvas::paint(bool always) {
  double now = emscripten_get_now();
  if (start_ms_ < 0) start_ms_ = now;
  capture_screen(captured_);
  Blink blink = blink_at((now - start_ms_) / 1000.0);
  // Blinking is ignored in graphics, so a still picture is not redrawn at each blink.
  bool blink_changed = !captured_.graphics && !(blink == blink_);
  if (!always && painted_ && !blink_changed && captured_ == shown_) return;
  std::swap(shown_, captured_);
  painted_ = true;
  blink_ = blink;
  Size size = frame_size(shown_);
  std::size_t count = static_cast<std::size_t>(size.width) * size.height;
  argb_.resize(count);
  rgba_.resize(count * 4);
  draw_screen(shown_, blink, argb_.data(), size.width);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t p = argb_[i];
    // Red, green and blue come from the packed value from the top down: 0xFF8040 gives 255, 128,
    // 64. Alpha is fixed at 255, fully opaque.
    rgba_[4 * i] = static_cast<std::uint8_t>(p >> 16);
    rgba_[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
    rgba_[4 * i + 2] = static_cast<std::uint8_t>(p);
    rgba_[4 * i + 3] = 255;
  }
  js_put_frame(rgba_.data(), size.width, size.height);
}
