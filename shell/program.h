#pragma once
// The program's entry, start-up and main cycle.

int velmorix_main(int argc, char** argv);       // options, power on, run, exit code
void read_command_line(int argc, const char* const* argv);  // automatic mode from the first two arguments
void select_automatic_mode();                   // what an a on the command line does
void start_up();                                // the start-up steps, once
[[noreturn]] void main_cycle();                 // one picture after another
[[noreturn]] void exit_program();               // the orderly end, exit code 0
