// The headless back end: virtual time, the sound log, the dumps and the end of the script.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/program.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "tests/support.h"

namespace {

// Splits at newlines; a final newline adds no empty last element, so the line counts checked below
// are the lines written.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(Headless, DelaysMoveTheVirtualClockAndTonesAreLogged) {
  std::string log = temporary_directory("sound") + "/sound.log";
  PlatformConfig config;
  config.clock_start = 1000;
  config.sound_log = log;
  power_on(config);
  EXPECT_EQ(clock_seconds(), 1000);
  speaker_tone(220);
  // The delays add up to 100 + 1900 = 2000 ms, which takes the clock from 1000 to 1002 without the
  // test waiting.
  delay_ms(100);
  speaker_tone(440);  // a new tone ends the old one
  delay_ms(1900);
  speaker_off();
  EXPECT_EQ(clock_seconds(), 1002);
  stdout_write("\a");
  // The log is read only after the stop, so that the beep started just before is in it too.
  platform_stop();
  auto lines = lines_of(file_contents(log));
  ASSERT_EQ(lines.size(), 3u);
  // A line holds the start in ms, the frequency and the length in ms. The first tone runs from 0
  // until the second replaces it at 100, and that one lasts until the speaker goes off at 2000.
  EXPECT_EQ(lines[0], "0 220 100");
  EXPECT_EQ(lines[1], "100 440 1900");
  EXPECT_EQ(lines[2].substr(0, 9), "2000 880 ") << "BEL beeps instead of printing";
}

TEST(Headless, MouseClicksComeFromTheScript) {
  power_on(with_keys("<click>"));
  mouse_reset();
  // The cursor has to show: with it hidden a scripted click is passed over, as the quiet tests
  // below check. One click answers one read, and the next read gives 0.
  mouse_show();
  EXPECT_EQ(mouse_buttons(), 1);
  EXPECT_EQ(mouse_buttons(), 0);
  platform_stop();
}

TEST(Headless, TextDumpsAreCp437AsUtf8WithHexAttributes) {
  std::string dir = temporary_directory("dump-text");
  PlatformConfig config = with_keys("k");
  config.dump_dir = dir;
  power_on(config);
  // Colour 14 plus the blink bit 128 is 0x8E; background 1 adds 0x10, which gives the 9E looked
  // for in the attribute dump.
  console_text_colour(14 + 128);
  console_background(1);
  console_goto(1, 1);
  console_write("\xC9\xCD\xBB La\x94\xFD");
  // The key read takes dump 0001 of the screen as it stands; the stop then takes the exit dump,
  // numbered 0002.
  kb_read();
  platform_stop();
  auto text = lines_of(file_contents(dir + "/0001.txt"));
  auto attr = lines_of(file_contents(dir + "/0001.attr"));
  ASSERT_EQ(text.size(), 25u);
  ASSERT_EQ(attr.size(), 25u);
  // The size counts UTF-8 bytes, 16 for these eight characters, so the comparison ends just after
  // the superscript two.
  EXPECT_EQ(text[0].substr(0, std::string("╔═╗ Laö²").size()), "╔═╗ Laö²");
  EXPECT_EQ(attr[0].substr(0, 6), "9E 9E ");
  // Two hex digits for each of 80 cells with a space between neighbours, and none at the end: 239
  // characters.
  EXPECT_EQ(attr[0].size(), 80u * 3 - 1);
  EXPECT_EQ(attr[1].substr(0, 3), "07 ");
  EXPECT_TRUE(std::filesystem::exists(dir + "/0002-exit.txt"));
}

TEST(Headless, GraphicsDumpsAreIndexedPngsWithTheDacPalette) {
  std::string dir = temporary_directory("dump-png");
  PlatformConfig config = with_keys("k");
  config.dump_dir = dir;
  power_on(config);
  bios_set_mode(0x13);
  dac_write(9, 63, 32, 1);
  // The last pixel of the last row is set, so the first and last pixels of the PNG together show
  // that the whole picture is there in the right order.
  const_cast<std::uint8_t*>(video_memory())[199 * 320 + 319] = 9;
  kb_read();
  platform_stop();
  IndexedPng png;
  ASSERT_TRUE(read_indexed_png(dir + "/0001.png", png));
  EXPECT_EQ(png.width, 320);
  EXPECT_EQ(png.height, 200);
  EXPECT_EQ(png.pixels.back(), 9);
  EXPECT_EQ(png.pixels.front(), 0);
  // Entry 9 starts at byte 9 * 3 = 27. The DAC's six bits are stretched to the full eight, so 63
  // gives 255 and 32 gives 130, where a plain multiplication by 4 would give 252 and 128.
  EXPECT_EQ(png.palette[27], 255);
  EXPECT_EQ(png.palette[28], 130);
  EXPECT_EQ(png.palette[29], 4);
}

TEST(Headless, ReadingPastTheScriptEndsWithCode3) {
  power_on(with_keys("a"));
  kb_read();
  try {
    kb_read();
    FAIL() << "the script has ended";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 3);
  }
  platform_stop();
}

TEST(Headless, QuietTestsAreTheTestsThatWouldHaveSaidNo) {
  // A key behind <idle 1000>: one test says no, then at most 999 may be skipped.
  power_on(with_keys("<idle 1000>x<idle 3>y<click><idle 5>z<click>k"));
  EXPECT_FALSE(kb_hit());
  // Of the 1000 tests that say no, one is used by the call above, which leaves 999; 400 go here
  // and the next call gets the remaining 599, however many it asks for.
  EXPECT_EQ(kb_quiet_tests(400), 400);
  EXPECT_EQ(kb_quiet_tests(5000), 599);
  EXPECT_EQ(kb_quiet_tests(5000), 0);
  EXPECT_TRUE(kb_hit());
  EXPECT_EQ(kb_read(), 'x');
  // Reading starts the next key's count afresh.
  EXPECT_EQ(kb_quiet_tests(10), 3);
  EXPECT_TRUE(kb_hit());
  EXPECT_EQ(kb_read(), 'y');
  // A click waits for the mouse read while the cursor shows, and hides the keys behind it.
  mouse_show();
  EXPECT_EQ(kb_quiet_tests(10), 10);
  EXPECT_FALSE(kb_hit());
  EXPECT_EQ(mouse_buttons(), 1);
  // The tests made while the click was waiting took nothing from the 5 in front of z, whose count
  // begins once the click has been read.
  EXPECT_EQ(kb_quiet_tests(10), 5);
  EXPECT_TRUE(kb_hit());
  EXPECT_EQ(kb_read(), 'z');
  // Unseen, it passes, and the key behind it is due at once.
  mouse_hide();
  EXPECT_EQ(kb_quiet_tests(10), 0);
  EXPECT_TRUE(kb_hit());
  EXPECT_EQ(kb_read(), 'k');
  // The end of the script counts its one "no" like a key; the test after it ends the run.
  EXPECT_EQ(kb_quiet_tests(10), 1);
  try {
    kb_hit();
    // Unlike FAIL, this records the failure without leaving the test, so the stop below still
    // runs.
    ADD_FAILURE() << "the used-up script went on";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 3);
  }
  platform_stop();
}

TEST(Headless, ADumpThatCannotBeWrittenEndsTheRunWithCode4) {
  std::string dir = temporary_directory("dump-lost");
  PlatformConfig config = with_keys("kk");
  config.dump_dir = dir + "/dumps";
  power_on(config);
  kb_read();
  // The first read has already written its dump. A plain file in the directory's place makes the
  // next one fail, and the directory must go first because a file cannot be created over it.
  std::filesystem::remove_all(config.dump_dir);
  std::ofstream(config.dump_dir) << "a file where the directory was";
  try {
    kb_read();
    FAIL() << "the dump was lost";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, output_failed_exit_code);
  }
  EXPECT_NO_THROW(platform_stop()) << "the exit dump is not tried again";
}

TEST(Headless, ASoundLogThatCannotBeWrittenEndsTheRunWithCode4) {
  PlatformConfig config;
  // On Linux this device opens normally but refuses what is written to it. The calls before the
  // try block must not throw, so the lost tone has to be reported by the stop.
  config.sound_log = "/dev/full";
  power_on(config);
  speaker_tone(440);
  delay_ms(100);
  speaker_off();
  try {
    platform_stop();
    FAIL() << "the tone was lost";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, output_failed_exit_code);
  }
}
