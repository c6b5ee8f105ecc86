#pragma once
// The program is one of the Windows subsystem, so the Start menu opens no console beside its
// window; started from a console's command line, it writes to that console all the same.

// Attaches to the console of the process that started this one, and points stdout and stderr at
// it, unless they already lead somewhere (a file, a pipe, NUL). Does nothing without such a console.
void attach_parent_console();
