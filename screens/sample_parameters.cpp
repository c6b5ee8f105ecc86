// Sample constants, one line each; a dash where the formula has no such constant.
#include "screens/sample_parameters.h"

#include "platform/console.h"
#include "platform/keyboard.h"
#include "screens/help_box.h"

namespace {

// The lines are finished text, so the spacing is part of the data: a and b have a leading space
// where there is no minus sign, which keeps the decimal points in line. Alpha lines have no d;
// Beta and Gamma lines have neither c nor d.
constexpr const char* samples[] = {
    "-2.570031      -1.395348       1.039303        1.214590      Standard",
    "-2.759713       1.710489       1.483123        1.263417      Standard",
    " 2.848162       1.503699       0.898574        1.112473      Standard",
    "-2.905148      -2.030427       1.440550        0.703070      Standard",
    "-2.951292       1.187750       0.517396        1.090625      Standard",
    " 2.668752       1.225105       0.709998        0.637272      Standard",
    " 1.380932       2.656301       1.157857        1.272576      Standard",
    " 2.733940       1.369945       1.471923        0.869182      Standard",
    " 1.008118       2.653920       0.599124        0.650700      Standard",
    "-2.767266      -0.633839       1.352107        0.705481      Standard",
    " 2.570322       1.125386       0.810594           -          Alpha",
    " 1.811489       1.318427       1.282961           -          Alpha",
    " 0.956008      -2.994230       1.387227           -          Alpha",
    " 2.755364       2.791253          -               -          Beta",
    "-1.894918       1.579553          -               -          Beta",
    "-1.918189       2.382361          -               -          Gamma",
    " 0.805414       2.132054          -               -          Gamma",
};

}  // namespace

// Draws its own box over the caller's page and does not restore that page, so the caller has to
// redraw it. The cursor shape is left as it was.
void show_sample_parameters() {
  draw_help_box();
  console_text_colour(11);
  write_text(23, 3, "Lat\x94\x94" "carfian Dreams Sample Parameters");
  console_text_colour(14);
  // Each letter stands over the middle of its numbers: a at column 10, above values in columns 6
  // to 14.
  write_text(10, 4, "a              b              c               d          Formula");
  console_text_colour(13);
  int row = 5;
  // Seventeen lines from row 5 end at row 21, just above the ranges; one more would be overwritten
  // by them.
  for (const char* line : samples) write_text(6, row++, line);
  console_text_colour(10);
  write_text(6, 22, "RANGES  -3 < a,b < 3     \xB3     0.5 < c,d < 1.5     \xB3     -5 < x,y < 5");
  console_text_colour(11);
  write_text(6, 23, "Press Esc to return to the help screen:");
  while (kb_read() != key_esc) {
  }
}
