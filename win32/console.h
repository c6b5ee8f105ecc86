#pragma once
// The program is one of the Windows subsystem, so the Start menu opens no console beside its
// window; started from a console's command line, it writes to that console all the same.

// Attaches to the console of the process that started this one, and points stdout and stderr at
// it, unless they already lead somewhere (a file, a pipe, NUL). Does nothing without such a console.
void attach_parent_console();
// Whether a console or a script started the program: it had a console to attach to, or its
// output led somewhere. True until attach_parent_console has looked.
bool started_from_console();
