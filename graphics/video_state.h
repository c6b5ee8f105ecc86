#pragma once
// The graphics modes, VESA detection and pixel access through the banked window.
#include <cstdint>

#include "platform/video.h"

struct VideoState {
  std::int16_t mode;
  std::int16_t width;
  std::int16_t height;
  std::int32_t row_start[1024];
  std::int16_t colour_count;
  const std::uint8_t* rom_font;
  std::int16_t video_memory_blocks;
  std::int16_t vesa_modes[12];  // room for 11 modes and the -1 terminator
  VbeWindowFunction window_function;
  std::int32_t window_size;
  std::int16_t granularity_shift;
  std::int16_t bank_shift;
  std::int16_t current_bank;  // -1 when no window position is recorded
};

extern VideoState video;

std::int16_t detect_vesa();
void set_video_mode(std::int16_t mode);
void fill_screen(std::uint8_t colour);

// The window number and the offset inside it of a linear frame-buffer offset.
inline std::int16_t bank_of(std::int32_t linear) {
  return static_cast<std::int16_t>(linear >> video.granularity_shift);
}
inline std::int32_t offset_in_bank(std::int32_t linear, std::int16_t bank) {
  return linear - (std::int32_t{bank} << video.granularity_shift);
}
inline std::uint16_t window_position(std::int16_t bank) {
  return static_cast<std::uint16_t>(bank << video.bank_shift);
}

inline void put_pixel(std::int16_t x, std::int16_t y, std::uint8_t colour) {
  std::int32_t linear = video.row_start[y] + x;
  if (video.mode == 0x13) {
    vga_window()[linear] = colour;
    return;
  }
  std::int16_t bank = bank_of(linear);
  if (bank != video.current_bank) {
    video.current_bank = bank;
    video.window_function(0, window_position(bank));
  }
  vga_window()[offset_in_bank(linear, bank)] = colour;
}

// Positions both windows when it moves, as the renderer's read-modify-write needs.
inline std::uint8_t* pixel_address(std::int16_t x, std::int16_t y) {
  std::int32_t linear = video.row_start[y] + x;
  if (video.mode == 0x13) return vga_window() + linear;
  std::int16_t bank = bank_of(linear);
  if (bank != video.current_bank) {
    video.current_bank = bank;
    video.window_function(0, window_position(bank));
    video.window_function(1, window_position(bank));
  }
  return vga_window() + offset_in_bank(linear, bank);
}

inline std::uint8_t get_pixel(std::int16_t x, std::int16_t y) { return *pixel_address(x, y); }
