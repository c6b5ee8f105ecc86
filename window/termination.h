#pragma once
// SIGTERM, SIGINT and SIGHUP, taken as a request to end: the handler only sets a flag, which
// the window's thread looks at whenever it wakes. Only for the window: headless, nothing would
// look at the flag.

void catch_termination();     // installs the handlers; once is enough
bool termination_requested();  // a signal has come
