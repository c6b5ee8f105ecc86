#pragma once
// The progress bar on stderr: the stage, the share of it done, the rate and the time left, in
// fewer than 80 columns. Shown only where stderr is a terminal and not asked to be quiet.
#include <cstdint>

// A stage ("counting", "writing", "drawing") of `total` units (`what`: "points", "rows"); a
// stage that follows another takes over its line.
void progress_start(const char* stage, const char* what, std::int64_t total, bool quiet);
void progress_add(std::int64_t done);  // from any thread; the bar redraws at most a few times a second
void progress_end();                   // the bar's line is ended
