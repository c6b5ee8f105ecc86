// The calls into page/pre.js. js_wait is the one place where the program unwinds to the page
// (ASYNCIFY_IMPORTS in CMakeLists.txt).
#include "browser/browser_js.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, velmorix_attach, (), { return Module.velmorix.attach() ? 1 : 0; });
EM_JS(void, velmorix_detach, (), { Module.velmorix.detach(); });
// handleSleep saves the C++ stack and returns to the browser's event loop; the program goes on
// from this call only once the page calls wakeUp.
EM_JS(void, velmorix_wait, (double ms), {
  Asyncify.handleSleep(function(wakeUp) { Module.velmorix.wait(ms, wakeUp); });
});
// Returns the modifier bits, or -1 when no key is queued, so the bits must never make a negative
// number. stringToUTF8 counts the closing zero in the size: a 16-byte text holds at most 15 bytes,
// and longer text is cut.
EM_JS(int, velmorix_take_key, (char* code, int code_size, char* text, int text_size), {
  var key = Module.velmorix.takeKey();
  if (!key) return -1;
  stringToUTF8(key.code, code, code_size);
  stringToUTF8(key.text, text, text_size);
  return key.modifiers;
});
EM_JS(int, velmorix_mouse_buttons, (), { return Module.velmorix.mouseButtons(); });
EM_JS(void, velmorix_mouse_cursor, (int shown), { Module.velmorix.mouseCursor(shown); });
EM_JS(int, velmorix_frame_due, (), { return Module.velmorix.frameDue() ? 1 : 0; });
// The pointer is a byte index into HEAPU8, and subarray makes a view, not a copy: 640 x 400 spans
// 1,024,000 bytes that still change when the program draws again.
EM_JS(void, velmorix_put_frame, (const std::uint8_t* rgba, int width, int height), {
  Module.velmorix.putFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, velmorix_tone, (unsigned hz), { Module.velmorix.tone(hz); });
EM_JS(void, velmorix_paused, (int held), { Module.velmorix.paused(held !== 0); });
EM_JS(double, velmorix_hidden_ms, (), { return Module.velmorix.hiddenMs(); });
EM_JS(void, velmorix_title, (const char* title), { Module.velmorix.title(UTF8ToString(title)); });
EM_JS(void, velmorix_file_written, (const char* name), {
  var path = UTF8ToString(name);
  Module.velmorix.fileWritten(path, FS.readFile(path));
});
// clang-format on

bool js_attach() { return velmorix_attach() != 0; }
void js_detach() { velmorix_detach(); }
// Page events run during this call, so callers test keys and clock afresh afterwards.
void js_wait(double ms) { velmorix_wait(ms); }

bool js_take_key(BrowserKey& key) {
  int modifiers = velmorix_take_key(key.code, sizeof key.code, key.text, sizeof key.text);
  // With no key waiting, `key` keeps its old contents; this false ends the loop in
  // Browser::service.
  if (modifiers < 0) return false;
  key.modifiers = static_cast<unsigned>(modifiers);
  return true;
}

int js_mouse_buttons() { return velmorix_mouse_buttons(); }
void js_mouse_cursor(bool shown) { velmorix_mouse_cursor(shown ? 1 : 0); }
bool js_frame_due() { return velmorix_frame_due() != 0; }
void js_put_frame(const std::uint8_t* rgba, int width, int height) { velmorix_put_frame(rgba, width, height); }
void js_tone(unsigned hz) { velmorix_tone(hz); }
void js_paused(bool held) { velmorix_paused(held ? 1 : 0); }
double js_hidden_ms() { return velmorix_hidden_ms(); }
void js_title(const char* title) { velmorix_title(title); }
void js_file_written(const char* name) { velmorix_file_written(name); }
