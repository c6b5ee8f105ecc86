// Chooses the core once, from what the processor can do.
#include "fractal/maths_core.h"

#include <initializer_list>

MathsCore maths_avx2_core();
MathsCore maths_avx_core();
MathsCore maths_sse2_core();

namespace {

const MathsCore& core_of(MathsIsa isa) {
  static const MathsCore cores[] = {maths_avx2_core(), maths_avx_core(), maths_sse2_core()};
  return cores[static_cast<int>(isa)];
}

}  // namespace

bool maths_isa_available(MathsIsa isa) {
  __builtin_cpu_init();  // the start-up choice runs among the static constructors
  switch (isa) {
    case MathsIsa::Avx2Fma: return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case MathsIsa::Avx: return __builtin_cpu_supports("avx");
    case MathsIsa::Sse2: return true;
  }
  return false;
}

MathsIsa best_maths_isa() {
  for (MathsIsa isa : {MathsIsa::Avx2Fma, MathsIsa::Avx})
    if (maths_isa_available(isa)) return isa;
  return MathsIsa::Sse2;
}

const MathsCore& maths_core(MathsIsa isa) { return core_of(isa); }

void use_maths_isa(MathsIsa isa) { maths = core_of(isa); }

MathsCore maths = core_of(best_maths_isa());
