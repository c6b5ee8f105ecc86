#pragma once
// The program's entry, start-up and main cycle.
#include "platform/platform.h"

// The back ends main offers: one for --headless, and the one that shows the PC.
struct BackendChoice {
  BackendMaker headless;
  BackendMaker shown;
};

int velmorix_main(int argc, char** argv, const BackendChoice& backends);  // options, power on, run, exit code
void read_command_line(int argc, const char* const* argv);  // automatic mode from the first two arguments
bool selects_automatic(const char* argument);               // an a or A among its first two characters
void select_automatic_mode();                   // what an a on the command line does
void start_up();                                // the start-up steps, once
[[noreturn]] void main_cycle();                 // one picture after another
[[noreturn]] void exit_program();               // the orderly end, exit code 0
