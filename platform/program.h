#pragma once
// Leaving the program, and its --stats report.
#include <cstdint>

// Thrown by program_exit and caught in main, so that open files are closed on the way out.
struct ProgramExit {
  int code;
};

[[noreturn]] void program_exit(int code);  // end the program with an exit code

bool stats_wanted();                       // was --stats given?
// One line on stderr about a finished picture: kind, mode, work done, its rate, and any
// further figures ("threads=8") at the end.
void stats_report(const char* kind, int mode, std::int64_t work, double seconds, const char* extra = nullptr);
