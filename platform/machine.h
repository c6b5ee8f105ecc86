#pragma once
// The emulated PC's state, shared by the services and the back ends. For platform/ and the back ends only.
#include <cstdint>
#include <vector>

#include "platform/console.h"
#include "platform/platform.h"

struct Machine {
  PlatformConfig config;
  // Text console: character and attribute bytes, as at B800h.
  std::uint8_t cells[console_rows][console_columns][2] = {};
  int cursor_column = 0;  // 0-based
  int cursor_row = 0;
  CursorShape cursor_shape = CursorShape::Normal;
  std::uint8_t attribute = 0x07;
  // Adapter.
  int mode = 3;
  int width = 0;          // graphics size of the current mode; 0 in text modes
  int height = 0;
  std::vector<std::uint8_t> memory;  // video memory, then a guard of one window for spilled writes
  std::uint32_t memory_size = 0;     // video memory proper
  std::uint32_t window_start[2] = {};
  long window_moves[2] = {};
  std::uint8_t* window_a = nullptr;
  std::uint8_t dac[256][3] = {};
  std::vector<std::uint16_t> vbe_mode_list;  // ended by FFFFh
};

extern Machine machine;

bool graphics_mode();  // is a graphics mode showing (not text or 12h teletype)?
void load_default_palette();   // the VGA's power-on 256-colour palette
void allocate_video_memory();  // as much as the configuration says, plus the guard
