#pragma once
// <windows.h> with GDI's FrameRect renamed out of the way of the damage tracking's type of that
// name. Included before anything else that includes <windows.h>. Only for the Windows back end.
#define FrameRect gdi_FrameRect
#include <windows.h>
#undef FrameRect
