// The headless key script: what each token gives, and what is refused.
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/platform.h"
#include "platform/program.h"
#include "tests/support.h"

namespace {

// Tests the headless key script in two stages. First parse_key_script turns text into ScriptKey
// entries, which carry an idle count, a code, a click mark or an end mark. Then power_on installs
// a script and kb_hit, kb_read and mouse_buttons use it up, an idle count being spent by key tests
// that answer "no". The codes helper flattens parsed entries to plain ints, with -1 for a click
// and the end entry dropped. The platform is shared state, so each playback test must close its
// power_on with platform_stop.
std::vector<int> codes(const std::string& script) {
  std::vector<ScriptKey> keys;
  std::string error;
  EXPECT_TRUE(parse_key_script(script, keys, error)) << error;
  std::vector<int> out;
  for (const ScriptKey& key : keys)
    if (!key.end) out.push_back(key.click ? -1 : key.code);
  return out;
}

}  // namespace

TEST(KeyScript, TokensAndTheirCodes) {
  struct Case {
    const char* script;
    std::vector<int> codes;
  };
  // Blanks and newlines between tokens give no key, so a space has to be written <Space> and a
  // literal '<' as <lt>, while a bare '>' stands for itself. Token names ignore case. Extended
  // keys give two entries, a 0 and then the scan code.
  const Case cases[] = {
      {"ab 1", {'a', 'b', '1'}},
      {"<Esc><Enter><Tab><Backspace><Space><lt>", {27, 13, 9, 8, 32, '<'}},
      {"<Up><Down><Left><Right>", {0, 72, 0, 80, 0, 75, 0, 77}},
      {"<Home><End><PgUp><PgDn><Ins><Del>", {0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
      {"<F1><F10><F11><F12>", {0, 59, 0, 68, 0, 133, 0, 134}},
      {"<0x00><0xE1><0xff>", {0, 0xE1, 0xFF}},
      {"<click>x", {-1, 'x'}},
      {"<idle 5>  <idle 7>\n>", {'>'}},
      {"<esc><ENTER>", {27, 13}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(codes(c.script), c.codes) << c.script;
}

TEST(KeyScript, IdleCountsBelongToTheNextKey) {
  std::vector<ScriptKey> keys;
  std::string error;
  ASSERT_TRUE(parse_key_script("a<idle 3><idle 4><Up>b", keys, error));
  // The five entries are a, the 0 and 72 of <Up>, b, and the end. Both idle tokens add up on the
  // 0: 3 + 4 = 7.
  ASSERT_EQ(keys.size(), 5u);
  EXPECT_EQ(keys[0].idle, 0);
  EXPECT_EQ(keys[1].idle, 7) << "the 0 of an extended key waits";
  EXPECT_EQ(keys[2].idle, 0) << "its scan code follows at once";
  EXPECT_EQ(keys[3].idle, 0);
  EXPECT_TRUE(keys[4].end);
  EXPECT_EQ(keys[4].idle, 1) << "the end answers one test";
}

TEST(KeyScript, TrailingIdleBelongsToTheEnd) {
  std::vector<ScriptKey> keys;
  std::string error;
  ASSERT_TRUE(parse_key_script("<idle 250000>", keys, error));
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_TRUE(keys[0].end);
  EXPECT_EQ(keys[0].idle, 250000);
}

TEST(KeyScript, MalformedTokensNameThemselvesAndTheirPosition) {
  struct Case {
    const char* script;
    const char* token;
    const char* position;
  };
  // Positions count bytes from 1, blanks included, and point at the token's start: in "x <Esc" the
  // '<' is byte 3. Bytes above 127 are reported unsigned, hence 195 for \xc3.
  const Case cases[] = {
      {"ab<Foo>", "'<Foo>'", "position 3"},   {"<idle>", "'<idle>'", "position 1"},
      {"<idle -3>", "'<idle -3>'", "position 1"}, {"<0x100>", "'<0x100>'", "position 1"},
      {"x <Esc", "'<Esc'", "position 3"},     {"<0xZZ>", "'<0xZZ>'", "position 1"},
      {"\x01", "code 1", "position 1"},       {"a\xc3\xa9", "code 195", "position 2"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptKey> keys;
    std::string error;
    EXPECT_FALSE(parse_key_script(c.script, keys, error)) << c.script;
    EXPECT_NE(error.find(c.token), std::string::npos) << error;
    EXPECT_NE(error.find(c.position), std::string::npos) << error;
  }
}

TEST(HeadlessKeyboard, IdleKeysShowOnlyAfterTheirUnansweredTests) {
  power_on(with_keys("a<idle 3>b<idle 2><click>c"));
  EXPECT_TRUE(kb_hit());
  EXPECT_EQ(kb_read(), 'a');
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(kb_hit()) << "test " << i + 1;
  EXPECT_TRUE(kb_hit());
  EXPECT_TRUE(kb_hit()) << "a test does not consume";
  EXPECT_EQ(kb_read(), 'b');
  EXPECT_FALSE(kb_hit()) << "a click is no key";
  platform_stop();
}

TEST(HeadlessKeyboard, BlockingReadTakesAnIdleKeyAtOnce) {
  power_on(with_keys("<idle 1000000>z"));
  EXPECT_EQ(kb_read(), 'z');
  platform_stop();
}

namespace {

// Key tests answered "no" before one answers "yes" or ends the run; -1 when it ran.
long unanswered_tests(long limit, bool& ended) {
  ended = false;
  for (long tests = 0; tests < limit; ++tests) {
    try {
      if (kb_hit()) return tests;
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 3);
      ended = true;
      return tests;
    }
  }
  return -1;
}

}  // namespace

TEST(HeadlessKeyboard, AClickPassesUnseenWhileTheMouseIsNotShown) {
  power_on(with_keys("<idle 1000><click><idle 1000><Esc>"));
  bool ended = false;
  // 1000 + 1000 idle tests: the click adds none of its own. The limit lies well above that, so a
  // script that never answers gives -1 instead of hanging.
  EXPECT_EQ(unanswered_tests(10000, ended), 2000) << "the keys behind the click come as usual";
  EXPECT_FALSE(ended);
  EXPECT_EQ(kb_read(), key_esc);
  platform_stop();
}

TEST(HeadlessKeyboard, AClickWaitsForTheMouseReadWhileTheMouseIsShown) {
  power_on(with_keys("<click>x"));
  mouse_reset();
  mouse_show();
  EXPECT_FALSE(kb_hit());
  EXPECT_FALSE(kb_hit()) << "the key behind the click waits for it";
  // Reading the buttons is what uses up the click; only then does x become visible to kb_hit.
  EXPECT_EQ(mouse_buttons(), 1);
  EXPECT_TRUE(kb_hit());
  platform_stop();
}

TEST(HeadlessKeyboard, AUsedUpScriptEndsTheRunAtAKeyTest) {
  struct Case {
    const char* script;
    long unanswered;  // tests that answer "no" once the keys are read
  };
  const Case cases[] = {{"a", 1}, {"a<idle 5>", 5}, {"a<idle 1>", 1}, {"<idle 250000>", 250000}, {"", 1}};
  for (const Case& c : cases) {
    power_on(with_keys(c.script));
    while (kb_hit()) kb_read();
    bool ended = false;
    // The loop above ends on a test that already said "no", hence the minus 1. For "a<idle 5>"
    // that is the first "no", four more are counted here, and the next test throws ProgramExit.
    EXPECT_EQ(unanswered_tests(1000000, ended), c.unanswered - 1) << c.script;
    EXPECT_TRUE(ended) << c.script;
    platform_stop();
  }
}
