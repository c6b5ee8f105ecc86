#pragma once
// Seventeen sets of constants that give good pictures, with the ranges the dialogue keeps to.

void show_sample_parameters();  // returns on Esc
