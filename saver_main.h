#pragma once
// Windows' screen saver: the program under a name ending in .scr.
#include "shell/program.h"

// Answers /s, /p HWND, /c or nothing as Windows means them; the exit code.
int saver_main(int argc, char** argv, const BackendChoice& backends);
