#pragma once
// The PC speaker.

void speaker_tone(unsigned frequency_hz);  // start a tone (it sounds until speaker_off)
void speaker_off();                        // silence
void speaker_beep();                       // the short beep of a BEL character
