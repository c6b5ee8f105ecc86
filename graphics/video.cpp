// VESA detection, mode setting and the screen fill.
#include "graphics/video_state.h"

#include <cstring>

#include "platform/console.h"

// Fills the shared video state that pixel access relies on. detect_vesa records the window layout
// and the bank-switching function, and must have returned 1 before a mode above 0x13 is drawn in;
// set_video_mode then records the size and row starts. fill_screen moves the window itself, so it
// has to discard the recorded bank afterwards.
VideoState video;

namespace {

// log2 of a power of two from 1 up to `limit`, or -1.
int exact_log2(unsigned value, unsigned limit) {
  // 16 gives 4, while 0, 3 or a power above the limit gives -1.
  for (int shift = 0; (1u << shift) <= limit; ++shift)
    if (value == (1u << shift)) return shift;
  return -1;
}

struct ModeSize {
  std::int16_t mode, width, height;
};
constexpr ModeSize mode_sizes[] = {
    {0x13, 320, 200}, {0x101, 640, 480}, {0x103, 800, 600}, {0x105, 1024, 768}, {0x107, 1280, 1024}};

}  // namespace

std::int16_t detect_vesa() {
  VbeControllerInfo controller;
  if (vbe_controller_info(controller) != vbe_ok) return 0;
  // Taken into locals first: window data that the shifts cannot express means no VESA,
  // so the program falls back to mode 13h instead of drawing wrongly.
  std::int16_t modes[12];
  int kept = 0;
  for (const std::uint16_t* m = controller.mode_list; *m != 0xFFFF; ++m) {
    std::int16_t mode = static_cast<std::int16_t>(*m);
    // Stopping at 11 leaves the twelfth slot free for the terminator.
    if (mode > 0x99 && mode < 0x10A && kept < 11) modes[kept++] = mode;
  }
  modes[kept] = -1;
  VbeModeInfo info;
  // Mode 0x101 stands for the window layout of all VESA modes here. A granularity of zero is
  // refused before it becomes a divisor below.
  if (vbe_mode_info(0x101, info) != vbe_ok || info.window_granularity_kb == 0) return 0;
  std::int32_t window_size = std::int32_t{info.window_size_kb} * 1024;
  // Banks are counted in whole windows, so this is log2 of the window size; bank_shift turns a
  // bank into granularity units. With a 64 KB window and 4 KB granularity the shifts are 16 and 4,
  // and bank 3 goes to position 48.
  int granularity_shift = window_size == 4096 ? 12 : window_size == 16384 ? 14 : window_size == 65536 ? 16 : -1;
  if (info.window_size_kb % info.window_granularity_kb != 0) return 0;
  int bank_shift = exact_log2(info.window_size_kb / info.window_granularity_kb, 64);
  if (granularity_shift < 0 || bank_shift < 0) return 0;

  video.video_memory_blocks = static_cast<std::int16_t>(controller.total_memory);
  std::memcpy(video.vesa_modes, modes, sizeof modes);
  video.window_function = info.window_function;
  video.window_size = window_size;
  video.granularity_shift = static_cast<std::int16_t>(granularity_shift);
  video.bank_shift = static_cast<std::int16_t>(bank_shift);
  return 1;
}

void set_video_mode(std::int16_t mode) {
  if (mode <= 0x13) {
    bios_set_mode(mode);
  } else {
    video.current_bank = -1;
    vbe_set_mode(static_cast<std::uint16_t>(mode));
  }
  video.mode = mode;
  video.colour_count = 256;
  // Text mode keeps the size and row starts of the last graphics mode.
  if (mode == 3) return;
  for (const ModeSize& size : mode_sizes)
    if (size.mode == mode) {
      video.width = size.width;
      video.height = size.height;
    }
  for (std::int32_t y = 0; y < video.height; ++y) video.row_start[y] = y * video.width;
}

void fill_screen(std::uint8_t colour) {
  if (video.mode == 0x13) {
    bios_scroll_up(0, colour, 0, 0, 29, 79);
    return;
  }
  video.window_function(0, 0);
  for (std::int16_t y = 0; y < video.height; ++y) {
    std::int16_t bank = bank_of(video.row_start[y]);
    std::int32_t offset = offset_in_bank(video.row_start[y], bank);
    // A row at a window's start selects the bank, and rows wholly inside rely on that choice. A
    // row across the boundary goes through put_pixel, which leaves the next window selected: at
    // 640 wide with 64 KB windows, row 102 starts at 65280 and has 256 pixels before the switch.
    if (offset == 0) {
      video.window_function(0, window_position(bank));
      std::memset(vga_window(), colour, video.width);
    } else if (offset + video.width > video.window_size) {
      for (std::int16_t x = 0; x < video.width; ++x) put_pixel(x, y, colour);
    } else {
      std::memset(vga_window() + offset, colour, video.width);
    }
  }
  // The direct window calls above bypass current_bank, so a stale value could make the next
  // put_pixel skip a needed switch.
  video.current_bank = -1;
}
