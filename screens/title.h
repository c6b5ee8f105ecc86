#pragma once
// The first screen of an interactive run: the growing attractor with its credits, or without
// VESA the framed box that scrolls away.

void title_sequence();  // returns in text mode once the user has left the title

// The credit texts, by group, and the box of the text form (for the tests).
struct TitleText {
  const char* text;
  int x, y;
};
struct TitleGroup {
  int pass;
  int attractor_colour;  // of the orbit from this pass on
  int colour;            // of the texts
  const TitleText* texts;
  int count;
};
extern const TitleGroup title_groups[3];
extern const char* const title_box_lines[14];  // rows 6 to 19 from column 18, code page 437
