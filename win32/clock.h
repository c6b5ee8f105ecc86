#pragma once
// The host's clocks. Only for the Windows back end.
#include <cstdint>

double counter_seconds();      // the performance counter, in seconds from an arbitrary start
std::int64_t calendar_seconds();  // seconds since 1970
