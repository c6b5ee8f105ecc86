// The file's bytes around the image data, the progress marks and the closing tune.
#include "gif/gif_file.h"

#include "gif/lzw.h"
#include "gif/save.h"
#include "graphics/video_state.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {

// Set by any failed write to the save file, so that no broken file is reported as saved.
bool save_file_failed = false;
std::uint16_t progress_colour = 1;

bool save_write(const void* bytes, std::size_t count) {
  bool written = file_write(save_file, bytes, count);
  if (!written) save_file_failed = true;
  return written;
}

void write_sub_block(const std::uint8_t* bytes, std::size_t count) { save_write(bytes, count); }

void put_word(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

// The rightmost ceil(width / 150) pixels of the row, after the row is encoded.
void draw_progress_mark(std::uint16_t width, std::uint16_t y) {
  if (y % 8 == 0) ++progress_colour;
  for (int i = 0; i * 150 < width; ++i)
    put_pixel(static_cast<std::int16_t>(width - 1 - i), static_cast<std::int16_t>(y),
              static_cast<std::uint8_t>(progress_colour));
}

void encode_screen(std::uint16_t width, std::uint16_t height) {
  code_width = 9;
  sub_block_writer = write_sub_block;
  init_code_packer();
  reset_string_table();
  video.current_bank = -1;
  std::uint8_t row[1280];  // the widest mode's row, read pixel by pixel, encoded in one go
  for (std::uint16_t y = 0; y < height; ++y) {
    for (std::uint16_t x = 0; x < width;) {
      std::size_t count = 0;
      for (; count < sizeof row && x < width; ++count, ++x)
        row[count] = get_pixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
      encode_pixels(row, count);
    }
    draw_progress_mark(width, y);
  }
  finish_encoding();
}

void play_tune() {
  constexpr unsigned notes_hz[] = {220, 277, 329, 440};
  for (unsigned hz : notes_hz) {
    speaker_tone(hz);
    delay_ms(100);
  }
  speaker_off();
}

}  // namespace

void write_gif_header(std::uint16_t width, std::uint16_t height) {
  save_file = file_create(save_name);
  if (save_file == no_file) {
    save_status = OpenFailed;
    return;
  }
  save_file_failed = false;
  std::uint8_t screen[13] = {'G', 'I', 'F', '8', '7', 'a', 0, 0, 0, 0, 0xF7, 0, 0};
  put_word(screen + 6, width);
  put_word(screen + 8, height);
  save_write(screen, sizeof screen);
  std::uint8_t colours[256 * 3];
  for (int i = 0; i < 256; ++i) {
    std::uint8_t* rgb = colours + 3 * i;
    dac_read(static_cast<std::uint8_t>(i), rgb[0], rgb[1], rgb[2]);
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<std::uint8_t>(rgb[c] * 4);
  }
  save_write(colours, sizeof colours);
}

int write_gif_image(std::uint16_t width, std::uint16_t height) {
  progress_colour = 1;
  if (!obtain_encoder_buffers()) {
    save_status = OutOfMemory;
  } else {
    std::uint8_t descriptor[11] = {0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 8};
    put_word(descriptor + 5, width);
    put_word(descriptor + 7, height);
    if (!save_write(descriptor, sizeof descriptor)) {
      save_status = WriteFailed;
    } else {
      encode_screen(width, height);
      const std::uint8_t terminator = 0x00;
      save_status = save_write(&terminator, 1) ? Saved : WriteFailed;
    }
    release_encoder_buffers();
  }
  const std::uint8_t trailer = 0x3B;
  save_write(&trailer, 1);
  if (!file_close(save_file)) save_file_failed = true;
  save_file = no_file;
  // A header, data, trailer or close failure counts as much as the two writes examined above.
  if (save_status == Saved && save_file_failed) save_status = WriteFailed;
  video.current_bank = -1;
  play_tune();
  return kb_read();
}
