#pragma once
// What an x86-64 processor has, for the choosers of x86_64.cpp and own_x86_64.cpp, and the
// project's own cores, which both offer. The start-up choice runs among the static constructors,
// before the processor model is read, hence the init in each.
#include "fractal/maths_core.h"

MathsCore maths_own_avx512_core();
MathsCore maths_own_avx2_core();
MathsCore maths_own_sse2_core();

namespace {

inline bool has_avx512f() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f");
}
inline bool has_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
inline bool has_avx() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
}
inline bool has_fma() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("fma");
}
inline bool always() { return true; }

}  // namespace
