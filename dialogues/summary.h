#pragma once
// The parameters of the picture just drawn, on a text screen, until a key is pressed.

void show_parameters();
