// The keys the host's window keeps from the program, and what reaches it through the link.
#include <gtest/gtest.h>

#include <vector>

#include "host/key_rules.h"
#include "host/window_link.h"

namespace {

// Keys are named by their USB HID usage numbers, so these hold whatever the keyboard layout.
constexpr int usage_x = 27, usage_left_shift = 225;

// While paused, Pause itself and a bare Shift are swallowed and the pause holds; another key ends
// it and is lost, so Ctrl+F12 then resumes without a pace step. When not paused, Ctrl+F12 steps by
// 1 and Ctrl+F11 by -1. With the key's last member set, Ctrl+F11 still steps but Alt+Enter no
// longer switches.
TEST(KeyRules, PauseHoldsUntilAKeyThePaceKeysAndAltEnterAreTheHosts) {
  struct Case {
    bool paused;
    HostKey key;
    KeyUse use;
    bool paused_after;
    int steps;
  } cases[] = {
      {false, {usage_x, U'x', 0, false}, KeyUse::Program, false, 0},
      {false, {hid::pause, 0, 0, false}, KeyUse::HostChanged, true, 0},
      {true, {hid::pause, 0, 0, false}, KeyUse::Swallowed, true, 0},
      {true, {usage_left_shift, 0, key_shift, false}, KeyUse::Swallowed, true, 0},
      {true, {usage_x, U'x', 0, false}, KeyUse::HostChanged, false, 0},  // resumes, and the key is gone
      {true, {hid::f12, 0, key_ctrl, false}, KeyUse::HostChanged, false, 0},
      {false, {hid::f12, 0, key_ctrl, false}, KeyUse::HostChanged, false, 1},
      {false, {hid::f11, 0, key_ctrl, true}, KeyUse::HostChanged, false, -1},
      {false, {hid::f11, 0, 0, false}, KeyUse::Program, false, 0},
      {false, {hid::enter, 0, key_alt, false}, KeyUse::Fullscreen, false, 0},
      {false, {hid::keypad_enter, 0, key_alt, false}, KeyUse::Fullscreen, false, 0},
      {false, {hid::enter, 0, key_alt, true}, KeyUse::Swallowed, false, 0},
      {false, {hid::enter, 0, 0, false}, KeyUse::Program, false, 0},
  };
  for (const Case& c : cases) {
    // The call changes both variables through references, so each case starts from its own copy
    // and from no steps.
    bool paused = c.paused;
    int steps = 0;
    EXPECT_EQ(host_key_use(c.key, paused, steps), c.use) << "usage " << c.key.usage << " paused " << c.paused;
    EXPECT_EQ(paused, c.paused_after) << "usage " << c.key.usage;
    EXPECT_EQ(steps, c.steps) << "usage " << c.key.usage;
  }
}

TEST(KeyRules, TheLinkGivesTheProgramCodesAndTextOnlyWhenNotHeld) {
  WindowLink link;
  bool text = false;
  EXPECT_FALSE(link.press_key({usage_x, U'x', 0, false}, text));
  EXPECT_TRUE(text) << "a plain letter's character comes as typed text";
  EXPECT_TRUE(link.keys.empty());
  EXPECT_FALSE(link.press_key({hid::f11, 0, 0, false}, text));
  EXPECT_FALSE(text);
  // An extended key arrives as two codes, a 0 and then its own.
  EXPECT_EQ(link.keys, (std::vector<int>{0, 0x85}));
  // Reads the flag and lowers it in one step: the key must have raised it.
  EXPECT_TRUE(link.attention.exchange(false));
  link.keys.clear();
  link.press_key({hid::pause, 0, 0, false}, text);
  EXPECT_TRUE(link.paused);
  link.type_text("ab");
  EXPECT_TRUE(link.keys.empty()) << "Pause holds typed text too";
  link.press_key({usage_x, U'x', 0, false}, text);
  EXPECT_FALSE(link.paused);
  EXPECT_FALSE(text) << "the key that ends the pause is swallowed with its text";
  link.type_text("a\xc3\xa9");
  // The two UTF-8 bytes of e with acute become one CP437 code, 0x82.
  EXPECT_EQ(link.keys, (std::vector<int>{'a', 0x82}));
  // Only this press returns true: the fullscreen switch is left to the caller.
  EXPECT_TRUE(link.press_key({hid::enter, 0, key_alt, false}, text));
}

}  // namespace
