// Windows' key messages in the host kit's terms: run here on Linux as in the Windows build.
#include <gtest/gtest.h>

#include "win32/keys.h"

namespace {

// Packs the fields as Windows lays them out in a key message: scan code from bit 16, extended flag
// in bit 24, previous key state in bit 30, and a repeat count of 1. An extended 0x48 gives
// 0x01480001.
std::int64_t lparam(int scan, bool extended, bool repeat) {
  return (static_cast<std::int64_t>(scan) << 16) | (extended ? 1ll << 24 : 0) | (repeat ? 1ll << 30 : 0) | 1;
}

TEST(Win32Keys, AMessageIsItsScanCodesUsageWithItsRepeatBit) {
  constexpr unsigned vk_a = 'A', vk_up = 0x26, vk_pause = 0x13, vk_numlock = 0x90;
  // Scan codes 0x48 and 0x45 each stand for two keys here, so the extended bit or the virtual key
  // has to tell them apart.
  struct Case {
    unsigned vk;
    std::int64_t lparam;
    int usage;
    bool repeat;
  } cases[] = {
      {vk_a, lparam(0x1E, false, false), hid::a, false},
      {vk_a, lparam(0x1E, false, true), hid::a, true},
      {vk_up, lparam(0x48, true, false), 82, false},      // ArrowUp, not keypad 8
      {0x68, lparam(0x48, false, false), 96, false},      // keypad 8
      {vk_pause, lparam(0x45, false, false), hid::pause, false},
      {vk_pause, lparam(0x1D, false, false), hid::pause, false},  // Pause as Ctrl+Num Lock's bytes
      {vk_numlock, lparam(0x45, true, false), 83, false},
      {0x0D, lparam(0x1C, true, false), hid::keypad_enter, false},
  };
  for (const Case& c : cases) {
    // The letter q matches no case's key, so a usage taken from the layout letter instead of the
    // message would fail.
    HostKey key = host_key(c.vk, c.lparam, key_ctrl, U'q');
    EXPECT_EQ(key.usage, c.usage) << "virtual key " << c.vk;
    EXPECT_EQ(key.repeat, c.repeat) << "virtual key " << c.vk;
    EXPECT_EQ(key.modifiers, key_ctrl);
    EXPECT_EQ(key.layout_letter, U'q');
  }
}

TEST(Win32Keys, SurrogatePairsJoinAndLoneHalvesGiveNothing) {
  // One joiner serves every line below, so their order matters: each result depends on the half
  // left pending before it.
  Utf16Joiner joiner;
  EXPECT_EQ(joiner.add(u'a'), U'a');
  EXPECT_EQ(joiner.add(0xD83D), 0u);
  // 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
  EXPECT_EQ(joiner.add(0xDE00), U'\U0001F600');
  EXPECT_EQ(joiner.add(0xDE00), 0u) << "a low half without a high one";
  EXPECT_EQ(joiner.add(0xD83D), 0u);
  EXPECT_EQ(joiner.add(u'\u00e9'), U'\u00e9') << "a high half is dropped by what follows";
}

}  // namespace
