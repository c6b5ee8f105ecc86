// Windows is refused, a missing coprocessor is warned about, a missing VESA BIOS noted each cycle.
#include "shell/environment_checks.h"

#include "graphics/video_state.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/program.h"
#include "platform/sound.h"
#include "platform/speed.h"
#include "platform/timer.h"
#include "shell/program.h"

namespace {

constexpr const char* windows_question =
    "\nAre you really trying to run this program under Windows?\n\n"
    "     \xC9\xCD\xCD\xCD\xCD\xCD\xBB     \xC9\xCD\xCD\xCD\xCD\xBB     \xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\n"
    "     \xBA YES \xBA     \xBA NO \xBA     \xBA MAYBE \xBA\n"
    "     \xC8\xCD\xCD\xCD\xCD\xCD\xBC     \xC8\xCD\xCD\xCD\xCD\xBC     \xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\n\n\n";

constexpr const char* coprocessor_warning =
    "\n"
    "Floating point coprocessor not detected. This program is slow enough with\n"
    "   a coprocessor; without one it will be intolerably slow, especially in\n"
    "   the Lyapunov exponent mapping mode.\n"
    "Press Esc now to quit the program and return to the DOS prompt; nothing\n"
    "   will have been changed.\n"
    "Press any other key to go on anyway. If the second block of text on the\n"
    "   title screen takes more than 10 seconds to appear, you had better keep\n"
    "   a novel at hand while the pictures develop.\n"
    "\n";

constexpr const char* vesa_box[] = {
    " \xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xBB ",
    " \xBA      Any key to continue      \xBA ",
    " \xBA      Esc to quit program      \xBA ",
    " \xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xBC ",
};

// Any button, or any key but the first code of an extended one (its second code follows).
// Paced like a show, so that the window's emulated PC sleeps between looks instead of spinning.
void wait_for_an_answer() {
  PacedShow paced;
  for (;;) {
    bool clicked = mouse_buttons() != 0;
    if (clicked) return;
    if (kb_hit() && kb_read() != 0) return;
  }
}

}  // namespace

void check_windows() {
  if (windows_query() != 0) return;
  set_video_mode(0x12);
  stdout_write(windows_question);
  mouse_reset();
  mouse_show();
  while (kb_hit()) kb_read();  // what was typed before is no answer
  wait_for_an_answer();
  mouse_hide();
  mouse_reset();
  // Whatever the answer, the same buzz and the same end.
  speaker_tone(40);
  delay_ms(1000);
  speaker_off();
  set_video_mode(3);
  program_exit(1);
}

void check_coprocessor() {
  if (equipment_word() & 0x0002) return;
  stdout_write(coprocessor_warning);
  if (kb_read() == key_esc) program_exit(1);
}

void vesa_missing_notice() {
  set_video_mode(3);
  console_text_colour(10);
  console_background(2);
  console_cursor_shape(CursorShape::Hidden);
  for (int i = 0; i < 4; ++i) {
    console_goto(23, 2 + i);
    console_write(vesa_box[i]);
  }
  if (kb_read() == key_esc) exit_program();
}
