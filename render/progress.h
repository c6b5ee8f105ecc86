#pragma once
// The progress bar on stderr: the share done, the rate and the time left. Shown only where
// stderr is a terminal and not asked to be quiet.
#include <cstdint>

void progress_start(const char* what, std::int64_t total, bool quiet);  // `what`: "points", "rows"
void progress_add(std::int64_t done);  // from any thread; the bar redraws at most a few times a second
void progress_end();                   // the bar's line is ended
