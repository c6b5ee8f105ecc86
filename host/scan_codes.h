#pragma once
// A PC keyboard's scan codes (set 1, as Windows reports them: the E0 prefix as the extended
// bit) to the USB HID usages of the shared key tables. For the back ends only.

// The usage of the key; 0 for one we do not know. Windows gives Pause as 45h and Num Lock as
// extended 45h, the reverse of the keyboard's own bytes.
int usage_of_scan_code(int scan, bool extended);
