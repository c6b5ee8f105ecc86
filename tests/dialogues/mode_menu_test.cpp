// The graphics-mode menu: its box, its keys, and the modes it refuses.
#include "dialogues/mode_menu.h"

#include <fstream>
#include <vector>

#include "fractal/run_flags.h"
#include "graphics/video_state.h"
#include "platform/program.h"
#include "tests/screens/screen_text.h"
#include "tests/support.h"

namespace {

// mode is meaningful only when result is 0, that is, when a mode was chosen.
struct MenuRun {
  int result;
  int mode;
  int beeps;
  std::vector<long> beep_times;  // ms of virtual time at which each beep started
};

// A machine with the given video memory and VESA mode list. The refusal tests count the memory in
// blocks of 64 KB, so 256 KB are 4 blocks.
PlatformConfig board(long vram_kb, std::vector<std::uint16_t> modes = {0x101, 0x103, 0x105, 0x107}) {
  PlatformConfig config;
  config.vram_kb = vram_kb;
  config.vesa_modes = modes;
  return config;
}

// Runs the menu with `keys` on `config`, as start-up leaves the machine.
MenuRun run_menu(const std::string& keys, PlatformConfig config = board(4096)) {
  std::string log = temporary_directory("menu") + "/sound.log";
  config = with_keys(keys, config);
  config.sound_log = log;
  power_on(config);
  // The menu relies on vesa_present, which has to be found anew after each power-on because every
  // case brings its own board.
  vesa_present = detect_vesa();
  MenuRun run{};
  run.result = select_graphics_mode();
  run.mode = video.mode;
  platform_stop();
  std::ifstream in(log);
  long start = 0, hz = 0, duration = 0;
  // Each log line holds start, frequency and duration; only the 880 Hz tones are counted as beeps.
  while (in >> start >> hz >> duration)
    if (hz == 880) run.beep_times.push_back(start);
  run.beeps = static_cast<int>(run.beep_times.size());
  return run;
}

}  // namespace

// The menu returns after the a but leaves its box on the screen, which is what gets examined here.
TEST(ModeMenu, TheBoxHasItsThirteenLinesOnTheShadedBackdrop) {
  power_on(with_keys("a"));
  vesa_present = detect_vesa();
  ASSERT_EQ(select_graphics_mode(), 0);
  const char* lines[] = {
      " ╔════════════════════════╡¥╞═════════════════════════╗ ",
      " ║   SELECT GRAPHICS MODE:    (Esc to quit program)   ║ ",
      " ╟────────────────────────────────────────────────────╢ ",
      " ║   Make sure your monitor supports selected mode!   ║ ",
      " ╠════════════════════════════════════════════════════╣ ",
      " ║      a: VGA        13H    ( 320 x 200  x 256)      ║ ",
      " ║      b: SVGA VESA 101H    ( 640 x 480  x 256)      ║ ",
      " ║      c: SVGA VESA 103H    ( 800 x 600  x 256)      ║ ",
      " ║      d: SVGA VESA 105H    (1024 x 768  x 256)      ║ ",
      " ║      e: SVGA VESA 107H    (1280 x 1024 x 256)      ║ ",
      " ╟────────────────────────────────────────────────────╢ ",
      " ║                                                    ║ ",
      " ╚════════════════════════════════════════════════════╝ ",
  };
  // The box covers rows 7 to 19 and columns 13 to 68. row_text takes the row first, whereas
  // console_attribute takes the column first.
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(row_text(7 + i, 13, 68), lines[i]) << "row " << 7 + i;
    EXPECT_EQ(console_attribute(13, 7 + i), 0x71) << "blue on light grey, row " << 7 + i;
  }
  // FEh is the blink bit, light grey behind and yellow in front; row 12 is the line of letter a.
  EXPECT_EQ(console_attribute(21, 12), 0xFE) << "the chosen letter blinks in yellow";
  const std::string strip = " ░░░░░░░░░░░░░░░▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒░░░░░░░░░░░░░░░ ";
  for (int row : {1, 6, 21, 25}) EXPECT_EQ(row_text(row), strip) << "row " << row;
  EXPECT_EQ(console_attribute(2, 1), 0x09) << "light blue backdrop";
  // The shadow is two columns wide to the right of the box and one row high beneath it. It keeps
  // the backdrop's characters and changes only their colour, from 09h to 01h.
  EXPECT_EQ(row_text(8, 69, 70), "░░");
  EXPECT_EQ(console_attribute(69, 8), 0x01) << "blue shadow";
  EXPECT_EQ(row_text(20, 15, 70), "░░▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒░░░░░░");
  EXPECT_EQ(console_attribute(15, 20), 0x01);
  // Column 71 is the first one past the shadow, so the backdrop's own colour is back.
  EXPECT_EQ(console_attribute(71, 20), 0x09);
  platform_stop();
}

TEST(ModeMenu, KeysChooseModesAndWrongKeysBeepTwice) {
  struct Case {
    const char* keys;
    int result, mode, beeps;
  };
  // f, F and 1 are three wrong keys with two beeps each, hence 6 before the e is accepted.
  const Case cases[] = {
      {"a", 0, 0x13, 0},     {"B", 0, 0x101, 0},      {"c", 0, 0x103, 0}, {"D", 0, 0x105, 0},
      {"e", 0, 0x107, 0},    {"<Esc>", 1, 0, 0},      {"fF1e", 0, 0x107, 6},
      {"<Up>a", 0, 0x13, 4},  // two codes, two double beeps
  };
  for (const Case& c : cases) {
    MenuRun run = run_menu(c.keys);
    EXPECT_EQ(run.result, c.result) << c.keys;
    // After Esc no mode was chosen, and the 0 in the table is only a filler.
    if (c.result == 0) {
      EXPECT_EQ(run.mode, c.mode) << c.keys;
    }
    EXPECT_EQ(run.beeps, c.beeps) << c.keys;
  }
}

TEST(ModeMenu, ChosenLetterIsEchoedInLowerCase) {
  power_on(with_keys("B"));
  vesa_present = detect_vesa();
  select_graphics_mode();
  EXPECT_EQ(console_char(21, 13), 'b');
  EXPECT_EQ(console_attribute(21, 13), 0xFE);
  platform_stop();
}

// No key is scripted, so the call has to settle on 13H without reading one; the text written
// beforehand shows that the screen was left alone.
TEST(ModeMenu, WithoutVesaTheMenuIsNotShown) {
  PlatformConfig config;
  config.vesa = false;
  power_on(config);
  vesa_present = detect_vesa();
  console_write("untouched");
  EXPECT_EQ(select_graphics_mode(), 0);
  EXPECT_EQ(video.mode, 0x13);
  EXPECT_EQ(text_at(1, 1), "untouched");
  platform_stop();
}

// A refusal shows its message for two seconds after the second of the echo, then the menu
// comes back: a wrong key after it beeps as many seconds later as there were messages.
TEST(ModeMenu, RefusedModesShowTheirMessagesAndTheMenuAgain) {
  struct Case {
    const char* name;
    PlatformConfig config;
    const char* keys;
    int mode;
    // -1 marks a mode that is accepted at once, where no wrong key follows.
    long beep_at;  // of the wrong key's first beep
  };
  // The memory limits follow from one byte a pixel: 1024 x 768 is exactly 12 blocks of 65536 bytes
  // and 1280 x 1024 exactly 20, while 800 x 600 needs 8 and 640 x 480 needs 5, both rounded up.
  // The times add one second of echo to two for each message, so two messages put the first beep
  // at 5000 ms and one puts it at 3000.
  const Case cases[] = {
      {"105h unlisted, 4 blocks: two messages", board(256, {0x101, 0x103}), "d<Up>a", 0x13, 5000},
      {"105h listed, 4 blocks: memory only", board(256), "d<Up>a", 0x13, 3000},
      {"105h unlisted, 16 blocks: list only", board(1024, {0x101}), "d<Up>a", 0x13, 3000},
      {"8 blocks: 105h refused, then 103h", board(512), "d<Up>c", 0x103, 3000},
      {"8 blocks: 107h refused, then 101h", board(512), "e<Up>b", 0x101, 3000},
      {"12 blocks: 105h accepted", board(768), "d", 0x105, -1},
      {"12 blocks: 107h refused", board(768), "e<Up>a", 0x13, 3000},
      {"20 blocks: 107h accepted", board(1280), "e", 0x107, -1},
  };
  for (const Case& c : cases) {
    MenuRun run = run_menu(c.keys, c.config);
    EXPECT_EQ(run.mode, c.mode) << c.name;
    if (c.beep_at < 0) {
      EXPECT_EQ(run.beeps, 0) << c.name;
      continue;
    }
    // Up sends two wrong codes of two beeps each. The assertion also guards the access to the
    // first beep time below.
    ASSERT_EQ(run.beeps, 4) << c.name;
    EXPECT_EQ(run.beep_times[0], c.beep_at) << c.name;
  }
}

// What row 18 shows during each wait of two seconds.
std::vector<std::string> refusal_messages;
// The length of 2000 ms separates the refusal waits from the one-second echo. Row 18 is the blank
// line inside the box, and trimming removes the padding around the message.
void note_refusal(unsigned ms) {
  if (ms == 2000) refusal_messages.push_back(trimmed(row_text(18, 21, 66)));
}

TEST(ModeMenu, RefusalMessagesNameTheMode) {
  struct Case {
    PlatformConfig config;
    const char* keys;
    std::vector<std::string> messages;
  };
  // The final a in each script picks 13H, so that the menu can return. A mode that fails on both
  // counts reports the missing support before the lack of memory.
  const Case cases[] = {
      {board(256, {0x101, 0x103}), "da",
       {"Mode 105H is not supported :-(", "Not enough video memory for mode 105H"}},
      {board(512), "ea", {"Not enough video memory for mode 107H"}},
      {board(4096, {0x101, 0x105}), "ca", {"Mode 103H is not supported :-("}},
  };
  for (const Case& c : cases) {
    // The list is shared by all cases, so messages of the previous one must go first.
    refusal_messages.clear();
    PlatformConfig config = with_keys(c.keys, c.config);
    config.on_delay = note_refusal;
    power_on(config);
    vesa_present = detect_vesa();
    EXPECT_EQ(select_graphics_mode(), 0);
    EXPECT_EQ(refusal_messages, c.messages);
    platform_stop();
  }
}

TEST(ModeMenu, AfterARefusalRow18IsBlankAndNoLetterBlinks) {
  power_on(with_keys("d", board(256, {0x101})));
  vesa_present = detect_vesa();
  // The script ends after the refused d, so the next key read ends the program by throwing
  // ProgramExit; this freezes the screen just as the menu has come back.
  EXPECT_THROW(select_graphics_mode(), ProgramExit) << "the menu waits for a new key";
  EXPECT_EQ(row_text(18, 13, 68), " ║                                                    ║ ");
  EXPECT_EQ(console_char(21, 15), 'd');
  // The refused letter is still there but has lost the blinking FEh for the ordinary colour of the
  // box.
  EXPECT_EQ(console_attribute(21, 15), 0x71);
  platform_stop();
}
