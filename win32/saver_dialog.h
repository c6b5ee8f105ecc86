#pragma once
// The screen saver's settings dialog (/c): the pace of its pictures.

// Shows the dialog, owned by `owner` (0: none), until OK or Cancel; OK keeps the pace chosen.
// Returns the exit code: 0, or 1 when the window or the setting could not be made.
int saver_settings_dialog(unsigned long owner);
