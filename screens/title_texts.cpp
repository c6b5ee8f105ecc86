// The title's credit texts: the graphics screen's three groups and the box of the text form.
#include "screens/title.h"

namespace {

// The y values are 20 apart, one text row each. The group is drawn once, at its pass, so orbit
// points plotted later can cross the letters.
constexpr TitleText program_credits[] = {
    {"VELMORIX", 114, 170},
    {"by its sole author", 74, 190},
    {"for PCs with VGA or VESA", 54, 210},
    {"December 18, 1994", 78, 230},
};
// Each x centres its text on the same vertical line, moving 4 to the left for each added
// character: 12 characters start at 444, 20 at 412. A changed text needs its x worked out again.
constexpr TitleText inspiration_credits[] = {
    {"inspiration:", 444, 230},
    {"ORBITS OF SINE MAPS", 416, 250},
    {"by recreational math", 412, 270},
    {"and idle curiosity", 420, 290},
    {"1994", 476, 310},
};
// Centred by the same rule about a line of its own: 11 characters start at 280, 17 at 256.
constexpr TitleText logarithm_credits[] = {
    {"ASM code in", 280, 340},
    {"log function", 276, 360},
    {"by a fellow coder", 256, 380},
};

}  // namespace

// Fields are pass, orbit colour, text colour, texts and their number, which must match the array.
// The title compares passes for equality. They have to stay below its erasing pass of 32000,
// because a later group would set a visible colour again while the orbit is being traced away in
// black.
extern const TitleGroup title_groups[3] = {
    {4000, 14, 95, program_credits, 4},
    {12000, 18, 85, inspiration_credits, 5},
    {20000, 22, 90, logarithm_credits, 3},
};

// Each content line centred in the 40 columns between the two double bars.
extern const char* const title_box_lines[14] = {
    " \xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB5\x9D\xC6"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB ",
    " \xBA                VELMORIX                \xBA ",
    " \xBA           by its sole author           \xBA ",
    " \xBA           December 18,  1994           \xBA ",
    " \xC7\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB6 ",
    " \xBA              inspiration:              \xBA ",
    " \xBA          ORBITS OF SINE MAPS           \xBA ",
    " \xBA          by recreational math          \xBA ",
    " \xBA        and idle curiosity, 1994        \xBA ",
    " \xC7\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB6 ",
    " \xBA     ASM log code by a fellow coder     \xBA ",
    " \xC7\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB6 ",
    " \xBA         Press any key to start         \xBA ",
    " \xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC ",
};
