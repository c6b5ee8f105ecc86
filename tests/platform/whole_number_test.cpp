// Whole numbers and --speed as the command line, a poster's line and the saver's settings read
// them: one rule for all three.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/whole_number.h"

namespace {

// Each text is read with bounds 0 to 1000, so "1001" fails by one and "ff" passes in base 16 (255)
// but not in base 10. The row of twenty nines exceeds 64 bits, so it must be refused rather than
// wrap round into the range.
TEST(WholeNumber, DigitsAloneTheWholeTextWithinTheBounds) {
  struct Case {
    const char* text;
    int base;
    bool read;
    std::int64_t value;
  } cases[] = {
      {"0", 10, true, 0},       {"42", 10, true, 42},     {"0100", 10, true, 100}, {"101", 16, true, 0x101},
      {"ff", 16, true, 255},    {"", 10, false, 0},       {"-1", 10, false, 0},    {"+1", 10, false, 0},
      {" 1", 10, false, 0},     {"\t1", 10, false, 0},    {"1 ", 10, false, 0},    {"1x", 10, false, 0},
      {"ff", 10, false, 0},     {"1001", 10, false, 0},   {"99999999999999999999", 10, false, 0},
  };
  for (const Case& c : cases) {
    // -7 lies outside the bounds, so a reader that reports success without storing a number is
    // caught below.
    std::int64_t value = -7;
    EXPECT_EQ(read_whole_number(c.text, c.base, 0, 1000, value), c.read) << "'" << c.text << "'";
    if (c.read) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(WholeNumber, SpeedIsAutoMaxOrStepsFromAHundredToAMilliard) {
  struct Case {
    const char* text;
    bool read;
    long speed;
  } cases[] = {{"auto", true, speed_auto}, {"max", true, speed_max},      {"100", true, 100},
               {"30000", true, 30000},     {"1000000000", true, 1000000000}, {"99", false, 0},
               {"1000000001", false, 0},   {"Auto", false, 0},          {"", false, 0}, {"-500", false, 0}};
  for (const Case& c : cases) {
    // A valid speed that no row expects: refused text must leave the caller's value as it was.
    long speed = 12345;
    EXPECT_EQ(read_speed(c.text, speed), c.read) << c.text;
    EXPECT_EQ(speed, c.read ? c.speed : 12345) << c.text;
  }
}

}  // namespace
