#pragma once
// The VGA adapter with its VESA BIOS: modes, the movable 64 KB window at A000h, the DAC and the font.
#include <cstddef>
#include <cstdint>

void bios_set_mode(int mode);                  // video BIOS 00h: modes 3, 12h and 13h
const std::uint8_t* bios_font_8x16();          // video BIOS 1130h, BH = 06h: 256 glyphs of 16 bytes

// The VESA window positioning routine: window 0 = A, 1 = B; position in granularity units.
using VbeWindowFunction = void (*)(std::uint8_t window, std::uint16_t position);

struct VbeControllerInfo {
  const std::uint16_t* mode_list = nullptr;    // offset 0Eh: mode numbers ended by FFFFh
  std::uint16_t total_memory = 0;              // offset 12h: video memory in 64 KB blocks
};
struct VbeModeInfo {
  std::uint16_t window_granularity_kb = 0;     // offset 04h
  std::uint16_t window_size_kb = 0;            // offset 06h
  VbeWindowFunction window_function = nullptr; // offset 0Ch
};

constexpr std::uint16_t vbe_ok = 0x004F;
std::uint16_t vbe_controller_info(VbeControllerInfo& info);            // VBE 4F00h: status
std::uint16_t vbe_mode_info(std::uint16_t mode, VbeModeInfo& info);    // VBE 4F01h: status
std::uint16_t vbe_set_mode(std::uint16_t mode);                        // VBE 4F02h: status
void vbe_position_window(std::uint8_t window, std::uint16_t position); // VBE 4F05h

std::uint8_t* vga_window();                    // segment A000h: the bytes that window A shows now

void dac_write(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);  // ports 3C8h, 3C9h
void dac_read(std::uint8_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue); // ports 3C7h, 3C9h

// What the adapter holds, for the back ends and the tests.
int adapter_mode();                            // the mode last set
long window_positionings(std::uint8_t window); // how often a window was positioned since start
const std::uint8_t* video_memory();            // the whole video memory
std::size_t video_memory_size();               // its size in bytes
