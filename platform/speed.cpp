// The speed governor: holds the program to its pace of keyboard tests.
#include "platform/speed.h"

namespace {
bool in_show = false;
}

void pace_show(bool show) { in_show = show; }
