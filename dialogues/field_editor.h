#pragma once
// One number typed into a field of the text screen, with the value an empty entry stands for.

// Field at (column, row), at most length - 1 characters (length 2 to 18). Returns the number
// typed, the default on an empty entry, or 0.0 after Esc with restart_requested set.
double edit_number(int column, int row, int length, double default_value);

void exchange_doubles(double& first, double& second);
