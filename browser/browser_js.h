#pragma once
// The page's side of the browser back end (page/pre.js), as the program calls it.
#include <cstdint>

struct BrowserKey {
  char code[32];       // KeyboardEvent.code
  char text[16];       // KeyboardEvent.key when it is one character, else empty
  unsigned modifiers;  // KeyModifier bits
};

bool js_attach();                  // listeners on; false without a canvas
void js_detach();
void js_wait(double ms);           // yields to the page until ms have passed or an event came
bool js_take_key(BrowserKey& key);
int js_mouse_buttons();            // held, and pressed since the last call
void js_mouse_cursor(bool shown);
bool js_frame_due();               // the page is about to paint
void js_put_frame(const std::uint8_t* rgba, int width, int height);
void js_tone(unsigned hz);         // 0 is silence
void js_paused(bool held);         // the page shows that Pause holds the program
double js_hidden_ms();             // how long the page has been hidden since attach
void js_title(const char* title);
void js_file_written(const char* name);
