// Five 256-colour modes; VESA modes are refused when unlisted or short of memory.
#include "dialogues/mode_menu.h"

#include <string>

#include "dialogues/backdrop.h"
#include "dialogues/box_lines.h"
#include "fractal/run_flags.h"
#include "graphics/video_state.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

namespace {

constexpr int box_colour = 1;  // blue on light grey
constexpr int box_background = 7;
constexpr int echo_colour = 128 + 14;  // blinking yellow
constexpr int letter_column = 21;
constexpr int message_row = 18;

struct ModeChoice {
  std::int16_t mode;
  std::int16_t blocks_needed;  // 64 KB blocks of video memory; 0: no test
};
// In the order of the menu letters, since the choice less one is the index. The 12 blocks of 0x105
// are 1024 * 768 / 65536; 800 * 600 comes to 7.3 and is rounded up to 8.
constexpr ModeChoice choices[] = {{0x13, 0}, {0x101, 8}, {0x103, 8}, {0x105, 12}, {0x107, 20}};

void draw_menu() {
  console_text_colour(box_colour);
  console_background(box_background);
  const std::string double_rule = std::string(" \xCC") + std::string(52, '\xCD') + "\xB9 ";
  const std::string lines[] = {
      box_top(),
      " \xBA   SELECT GRAPHICS MODE:    (Esc to quit program)   \xBA ",
      box_separator(),
      " \xBA   Make sure your monitor supports selected mode!   \xBA ",
      double_rule,
      " \xBA      a: VGA        13H    ( 320 x 200  x 256)      \xBA ",
      " \xBA      b: SVGA VESA 101H    ( 640 x 480  x 256)      \xBA ",
      " \xBA      c: SVGA VESA 103H    ( 800 x 600  x 256)      \xBA ",
      " \xBA      d: SVGA VESA 105H    (1024 x 768  x 256)      \xBA ",
      " \xBA      e: SVGA VESA 107H    (1280 x 1024 x 256)      \xBA ",
      box_separator(),
      box_side(),
      box_bottom(),
  };
  // The thirteen lines fill rows 7 to 19, the box that draw_backdrop was given. Letter a lands on
  // row 12 and the empty side line on row 18, where refusals are written, so echo_choice and
  // message_row depend on this layout.
  int row = 7;
  for (const std::string& line : lines) write_at(13, row++, line);
}

// A letter a to e as 1 to 5, Esc as 0; any other key beeps and is read again.
int read_choice() {
  for (;;) {
    int key = kb_read();
    // Upper case is folded to lower case, so C becomes c, 0x63, and 0x63 - 0x60 is choice 3.
    if (key >= 'A' && key <= 'E') key += 0x20;
    if (key == key_esc) return 0;
    int choice = key - 0x60;
    if (choice >= 1 && choice <= 5) return choice;
    beep_twice();
  }
}

// Rewrites the chosen letter in place, blinking for a second: choice 1 is on row 12. The box
// colour is then restored, so a refusal that follows appears in it.
void echo_choice(int choice) {
  console_text_colour(echo_colour);
  console_background(box_background);
  console_goto(letter_column, choice + 11);
  console_printf("%c", choice + 0x60);
  console_text_colour(box_colour);
  delay_ms(1000);
}

// The list of modes ends at the first -1, or at the end of the array when it is full.
bool mode_listed(std::int16_t mode) {
  for (std::int16_t listed : video.vesa_modes) {
    if (listed == -1) return false;
    if (listed == mode) return true;
  }
  return false;
}

// Overwrites the empty line of the box and holds the message for two seconds. The mode is shown in
// hexadecimal, as in the menu: 0x101 reads 101H.
void refuse(const char* format, std::int16_t mode) {
  console_goto(letter_column, message_row);
  console_printf(format, static_cast<unsigned>(mode));
  delay_ms(2000);
}

// Both tests run, so a mode that fails both shows both messages.
bool mode_usable(const ModeChoice& choice) {
  // Mode 13H passes here untested; it is not a VESA mode and need not be in the list.
  if (choice.blocks_needed == 0) return true;
  bool usable = true;
  if (!mode_listed(choice.mode)) {
    refuse("Mode %XH is not supported :-(", choice.mode);
    usable = false;
  }
  if (video.video_memory_blocks < choice.blocks_needed) {
    refuse("Not enough video memory for mode %XH", choice.mode);
    usable = false;
  }
  return usable;
}

}  // namespace

// Without VESA there is nothing to choose, so mode 13H is taken and no menu appears. Otherwise the
// backdrop is drawn once and the box again for every attempt, which also wipes the last refusal
// from row 18.
std::int16_t select_graphics_mode() {
  if (!vesa_present) {
    video.mode = 0x13;
    return 0;
  }
  set_video_mode(3);
  draw_backdrop(7, 19, 9, 1);
  for (;;) {
    draw_menu();
    int choice = read_choice();
    // Esc leaves before a chosen mode is stored.
    if (choice == 0) return 1;
    echo_choice(choice);
    const ModeChoice& picked = choices[choice - 1];
    if (!mode_usable(picked)) continue;
    console_background(0);
    video.mode = picked.mode;
    return 0;
  }
}
