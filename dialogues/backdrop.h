#pragma once
// The shaded background behind every dialogue box, and the dialogues' error sound.

// Paints the whole screen and the shadow of a box at columns 13 to 68, rows top to bottom.
// Leaves the cursor hidden, background 0 and the shadow colour as text colour.
void draw_backdrop(int top, int bottom, int colour, int shadow_colour);

void beep_twice();  // two BEL characters on standard output
