// The web build's maths core under node: its name and its digest of the own functions
// (tests/fractal/own_maths_digest.h), which web_test.py compares with the native builds' figure.
#include <cstdio>

#include "tests/fractal/own_maths_digest.h"

int main() {
  std::printf("%s %llu\n", maths.name, static_cast<unsigned long long>(own_maths_digest(maths)));
  return 0;
}
