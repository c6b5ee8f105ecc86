#pragma once
// The speed governor's side of the key test, and its settings. For platform/ and the back ends only.
#include <string>

// Key tests left before the governor looks at the clock again; 0 while unpaced.
extern long pace_countdown;

void governor_start();                 // at power on: the setting from the configuration
void governor_check();                 // the countdown ran out: hold the program to its pace
void speed_step(int rungs);            // up (+) or down (-) the ladder, as Ctrl+F12 and Ctrl+F11 do
std::string pace_title();              // the window title that names the pace in effect
const char* pace_stats();              // "speed=N" or "speed=max", for --stats

// The ladder of Ctrl+F11 and Ctrl+F12: 0 stands for max.
long pace_above(long pace);
long pace_below(long pace);
