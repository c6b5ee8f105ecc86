// The emulated VGA and its VESA BIOS: video memory behind a movable window, and the DAC.
#include "platform/video.h"

#include <algorithm>
#include <cstring>

#include "platform/default_palette.h"
#include "platform/machine.h"

extern const std::uint8_t font_8x16_table[256 * 16];

namespace {

struct ModeSize {
  int mode, width, height;
};
// The 256-colour modes this adapter can show.
constexpr ModeSize vesa_sizes[] = {
    {0x100, 640, 400}, {0x101, 640, 480}, {0x103, 800, 600}, {0x105, 1024, 768}, {0x107, 1280, 1024}};

std::uint32_t window_bytes() { return static_cast<std::uint32_t>(machine.config.window_kb) * 1024; }

// Besides zeroing both starts this derives window_a anew from the buffer, so it must run whenever
// the memory is reallocated.
void reset_windows() {
  machine.window_start[0] = machine.window_start[1] = 0;
  machine.window_a = machine.memory.data();
}

void clear_graphics_memory() { std::fill(machine.memory.begin(), machine.memory.end(), 0); }

void clear_text_screen() {
  for (auto& row : machine.cells)
    for (auto& cell : row) {
      cell[0] = ' ';
      cell[1] = 0x07;
    }
  machine.cursor_column = machine.cursor_row = 0;
  machine.cursor_shape = CursorShape::Normal;
}

}  // namespace

void load_default_palette() { default_palette(machine.dac); }

// Text mode 3 is marked by a width of 0; mode 12h has a size but is not counted here.
bool graphics_mode() { return machine.width > 0 && machine.mode != 0x12; }

// An unknown mode returns before anything is touched, so the old mode, screen and palette stay.
// Only 13h wipes the graphics memory; 3 and 12h keep its contents.
void bios_set_mode(int mode) {
  switch (mode) {
    case 0x03: machine.width = machine.height = 0; break;
    case 0x12: machine.width = 640; machine.height = 480; break;
    case 0x13: machine.width = 320; machine.height = 200; break;
    default: return;  // no such standard mode on this adapter
  }
  machine.mode = mode;
  clear_text_screen();
  if (mode == 0x13) clear_graphics_memory();
  reset_windows();
  load_default_palette();
}

const std::uint8_t* bios_font_8x16() { return font_8x16_table; }

std::uint16_t vbe_controller_info(VbeControllerInfo& info) {
  if (!machine.config.vesa) return 0x0100;
  // The caller receives a pointer into the machine's own list, which is good only until that list
  // is changed or the machine is replaced.
  info.mode_list = machine.vbe_mode_list.data();
  // Counted in 64 KB blocks: 4096 KB of memory gives 4194304 / 65536 = 64.
  info.total_memory = static_cast<std::uint16_t>(machine.memory_size / 65536);
  return vbe_ok;
}

// The answer is the same for each mode from 100h to 107h, since the window's geometry comes from
// the configuration alone.
std::uint16_t vbe_mode_info(std::uint16_t mode, VbeModeInfo& info) {
  if (!machine.config.vesa || mode < 0x100 || mode > 0x107) return 0x014F;
  info.window_granularity_kb = static_cast<std::uint16_t>(machine.config.granularity_kb);
  info.window_size_kb = static_cast<std::uint16_t>(machine.config.window_kb);
  info.window_function = vbe_position_window;
  return vbe_ok;
}

// A refused mode leaves the machine as it was, because the size is looked up before the first
// assignment.
std::uint16_t vbe_set_mode(std::uint16_t mode) {
  if (!machine.config.vesa) return 0x0100;
  const ModeSize* size = std::find_if(std::begin(vesa_sizes), std::end(vesa_sizes),
                                      [mode](const ModeSize& s) { return s.mode == mode; });
  // The list is what the BIOS admits to; the adapter itself can show all its modes.
  if (size == std::end(vesa_sizes)) return 0x014F;
  machine.mode = mode;
  machine.width = size->width;
  machine.height = size->height;
  clear_graphics_memory();
  reset_windows();
  load_default_palette();
  return vbe_ok;
}

void vbe_position_window(std::uint8_t window, std::uint16_t position) {
  if (window > 1) return;
  // A window past the end of video memory shows the guard, so no write lands outside it.
  std::uint64_t start = std::uint64_t{position} * std::uint64_t(machine.config.granularity_kb) * 1024;
  // With 64 KB granularity and 4096 KB of memory, position 63 starts at 4128768, while 64 and
  // beyond are held at 4194304, where the guard begins. The product is taken in 64 bits so that a
  // large granularity cannot wrap it back into real memory.
  std::uint32_t base = start < machine.memory_size ? static_cast<std::uint32_t>(start) : machine.memory_size;
  machine.window_start[window] = base;
  ++machine.window_moves[window];
  // Only window A has a pointer for access; for B just the start and the count of moves are kept.
  if (window == 0) machine.window_a = machine.memory.data() + base;
}

std::uint8_t* vga_window() { return machine.window_a; }

// The DAC holds six bits a colour, so higher bits are dropped: 63 stays 63, but 64 becomes 0.
void dac_write(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  machine.dac[index][0] = red & 63;
  machine.dac[index][1] = green & 63;
  machine.dac[index][2] = blue & 63;
}

void dac_read(std::uint8_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
  red = machine.dac[index][0];
  green = machine.dac[index][1];
  blue = machine.dac[index][2];
}

int adapter_mode() { return machine.mode; }
long window_positionings(std::uint8_t window) { return window < 2 ? machine.window_moves[window] : 0; }
const std::uint8_t* video_memory() { return machine.memory.data(); }
std::size_t video_memory_size() { return machine.memory_size; }

// The guard is as large as the largest window.
void allocate_video_memory() {
  machine.memory_size = static_cast<std::uint32_t>(machine.config.vram_kb * 1024);
  // The guard is at least 64 KB even for a smaller window. Since assign may move the buffer,
  // reset_windows has to follow to renew window_a.
  machine.memory.assign(machine.memory_size + std::max<std::uint32_t>(window_bytes(), 65536), 0);
  reset_windows();
}
