#pragma once
// A script of input for the atlas, written as the program's --keys are: <move X,Y>,
// <click X,Y>, <rclick X,Y>, <drag X1,Y1,X2,Y2>, <wheel X,Y,N>, <pinch X,Y,F>, <idle MS>,
// <dump>, named keys (<Esc>, <Home>, <F1> ...; <lt> is '<') and plain characters.
#include <string>
#include <vector>

#include "explore/explorer.h"

enum class EventKind { Move, Click, RightClick, Drag, Wheel, Pinch, Idle, Dump, Press };

struct Event {
  EventKind kind;
  double v[4] = {0, 0, 0, 0};  // the numbers, in the order written
  KeyPress key;                // Press
};

// False with a message naming the piece that is wrong.
bool parse_events(const std::string& script, std::vector<Event>& events, std::string& error);
