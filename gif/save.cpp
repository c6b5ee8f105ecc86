// The save flow: the free name, the file, and the box that reports it.
#include "gif/save.h"

#include <cstring>

#include "gif/gif_file.h"
#include "graphics/video_state.h"
#include "platform/console.h"
#include "platform/keyboard.h"

SaveStatus save_status = NoSave;
char save_name[13] = "velmori1.gif";
FileHandle save_file = no_file;

// Starts again from 1 at each call, so gaps are filled: with 1 and 3 present, 2 is taken. Saved
// means only that a name was found here.
void find_free_name() {
  save_status = NoSave;
  save_name[save_name_digit] = '1';
  for (int n = 1; n <= 9; ++n) {
    if (!file_opens(save_name)) {
      save_status = Saved;
      return;
    }
    save_name[save_name_digit] = static_cast<char>('0' + n + 1);
  }
  save_status = NamesExhausted;
}

void save_image() {
  find_free_name();
  if (save_status != Saved) return;
  const auto width = static_cast<std::uint16_t>(video.width);
  const auto height = static_cast<std::uint16_t>(video.height);
  write_gif_header(width, height);
  // Still Saved from the name search unless the file could not be created; only write_gif_image
  // settles the final result.
  if (save_status != Saved) return;
  write_gif_image(width, height);
}

namespace {

constexpr int box_column = 23;
// Leaves one blank inside the left side. The interior ends at column 55, so a message has room for
// 30 characters before it would overwrite the right side.
constexpr int message_column = 26;

// One line of the frame: a blank, the left corner or side, 31 fill characters, the right one, a blank.
void frame_line(int row, char left, char fill, char right) {
  char line[36] = " ";
  line[1] = left;
  std::memset(line + 2, fill, 31);
  line[33] = right;
  line[34] = ' ';
  line[35] = '\0';
  console_goto(box_column, row);
  console_write(line);
}

void draw_frame() {
  frame_line(2, '\xC9', '\xCD', '\xBB');  // the double-line corners and sides of code page 437
  frame_line(3, '\xBA', ' ', '\xBA');
  frame_line(4, '\xBA', ' ', '\xBA');
  frame_line(5, '\xC8', '\xCD', '\xBC');
}

void write_messages() {
  console_goto(message_column, 3);
  switch (save_status) {
    case Saved:
      console_printf("Image saved as %s;  ", save_name);
      console_goto(message_column, 4);
      console_printf("Limit: 9 %sX.gif files.  ", save_stem);
      break;
    case NamesExhausted:
      console_printf("9  %sX.gif files exist.  ", save_stem);
      console_goto(message_column, 4);
      console_write("Rename some and try again.    ");
      break;
    case OpenFailed: console_write("Couldn't open a save file.    "); break;
    case OutOfMemory: console_write("Not enough memory to save.    "); break;
    case WriteFailed: console_write("Couldn't write to save file.  "); break;
    // NoSave leaves the box empty.
    default: break;
  }
}

}  // namespace

// Call it after save_image, because the encoder reads its pixels from the screen, which the change
// to text mode replaces. The colours are set before drawing, so the frame and the messages share
// them. Returns the key that dismisses the box.
int show_save_result() {
  set_video_mode(3);
  console_text_colour(13);
  console_background(4);
  console_cursor_shape(CursorShape::Hidden);
  draw_frame();
  write_messages();
  console_background(0);
  return kb_read();
}
