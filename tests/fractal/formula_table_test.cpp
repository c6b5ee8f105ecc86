// The formulas' table: one row per formula, in number order, and nothing for a number beyond.
#include <gtest/gtest.h>

#include <string>

#include "fractal/formula_defaults.h"
#include "fractal/image_parameters.h"
#include "fractal/picture_line.h"

namespace {

TEST(FormulaTable, EachFormulaHasItsRowAndNumbersBeyondHaveNone) {
  for (std::int16_t f : {Standard, Alpha, Beta, Gamma}) {
    const FormulaRow* row = formula_row(f);
    ASSERT_NE(row, nullptr) << f;
    EXPECT_EQ(row->formula, f);
    // Compares addresses, not values: the defaults must be the ones inside the table's row, so an
    // equal copy kept elsewhere fails.
    EXPECT_EQ(&formula_defaults(f), &row->defaults);
    std::int16_t read = 0;
    EXPECT_TRUE(read_formula_option(formula_option_name(f), read));
    EXPECT_EQ(read, f) << "a poster's line reads back the formula it wrote";
  }
  // A number without a row still gets something usable from the other two calls: an empty name,
  // not null, and Standard's own defaults.
  for (std::int16_t f : {0, 5, -1, 32767}) {
    EXPECT_EQ(formula_row(f), nullptr) << f;
    EXPECT_STREQ(formula_name(f), "") << f;
    EXPECT_EQ(&formula_defaults(f), &formula_defaults(Standard)) << f;
  }
  // A refused name must leave the caller's variable alone, which the 7 shows.
  std::int16_t unread = 7;
  EXPECT_FALSE(read_formula_option("Standard", unread)) << "the option's names are lower case";
  EXPECT_EQ(unread, 7);
}

TEST(FormulaTable, ColoursAndBackgroundsReadBackWhatTheLineWrites) {
  for (std::int16_t c : {Blue, Grey, RedYellow, LyapunovMap}) {
    std::int16_t read = 0;
    EXPECT_TRUE(read_colours_option(colours_option_name(c), read));
    EXPECT_EQ(read, c);
  }
  for (std::int16_t b : {Black, LightGrey}) {
    // Starts at 1 because Black is 0: a read that stored nothing would otherwise pass for Black.
    std::int16_t read = 1;
    EXPECT_TRUE(read_background_option(background_option_name(b), read));
    EXPECT_EQ(read, b);
  }
  // Unlike formula_name, these fall back to a real option's name for an unlisted number.
  EXPECT_STREQ(colours_option_name(9), "blue");
  EXPECT_STREQ(background_option_name(3), "black");
}

}  // namespace
