#pragma once
// The screens for an unsuitable environment: Windows, no coprocessor, no VESA BIOS.

void check_windows();        // returns only outside Windows; inside it ends with exit code 1
void check_coprocessor();    // warns without a coprocessor; Esc there ends with exit code 1
void vesa_missing_notice();  // the green box of every cycle without VESA; Esc leaves the program
