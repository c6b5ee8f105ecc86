#pragma once
// Ctrl+C, Ctrl+Break and the console's closing, taken as a request to end: the handler only sets
// a flag, which the window's thread looks at whenever it wakes. Only for the Windows back end.

void catch_termination();      // installs the handler; once is enough
bool termination_requested();  // the console asked
