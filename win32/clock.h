#pragma once
// The host's steady clock. Only for the Windows back end.

double counter_seconds();  // the performance counter, in seconds from an arbitrary start
