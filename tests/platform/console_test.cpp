#include "platform/console.h"

#include "tests/support.h"

using ConsoleTest = HeadlessPc;

TEST_F(ConsoleTest, WriteWrapsAtColumn80AndScrollsAtTheBottom) {
  console_text_colour(14);
  console_background(1);
  console_goto(79, 25);
  console_write("ab");
  EXPECT_EQ(console_char(79, 24), 'a');
  EXPECT_EQ(console_char(80, 24), 'b');
  EXPECT_EQ(console_attribute(80, 24), 0x1E);
  EXPECT_EQ(console_column(), 1);
  EXPECT_EQ(console_row(), 25);
}
