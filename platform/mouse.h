#pragma once
// The mouse driver, interrupt 33h.

void mouse_reset();    // function 0
void mouse_show();     // function 1
void mouse_hide();     // function 2
int mouse_buttons();   // function 3: button bits, 0 when none is down
