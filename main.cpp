#include "shell/program.h"

int main(int argc, char** argv) { return velmorix_main(argc, argv); }
