// Chooses the core once, from what the processor can do, among the cores CMake built for the
// target architecture (its chooser in fractal/maths/ lists them, best first).
#include "fractal/maths_core.h"

#include <cstdlib>

namespace {

const MathsCandidate* candidate_of(MathsIsa isa) {
  const MathsCandidates all = maths_candidates();
  for (int i = 0; i < all.count; ++i)
    if (all.first[i].isa == isa) return &all.first[i];
  return nullptr;
}

const MathsCore& core_of(MathsIsa isa) {
  // One slot per instruction set, made once (the start-up choice runs among the static constructors).
  static const struct Table {
    MathsCore cores[sizeof all_maths_isas / sizeof all_maths_isas[0]];
    Table() : cores() {
      for (MathsIsa each : all_maths_isas)
        if (const MathsCandidate* c = candidate_of(each)) cores[static_cast<int>(each)] = c->make();
    }
  } table;
  const MathsCore& core = table.cores[static_cast<int>(isa)];
  if (!core.step) std::abort();  // an instruction set this build lacks
  return core;
}

}  // namespace

bool maths_isa_available(MathsIsa isa) {
  const MathsCandidate* c = candidate_of(isa);
  return c && c->available();
}

MathsIsa best_maths_isa() {
  const MathsCandidates all = maths_candidates();
  for (int i = 0; i < all.count; ++i)
    if (all.first[i].available()) return all.first[i].isa;
  std::abort();  // every chooser ends with a core that any processor of its kind runs
}

const MathsCore& maths_core(MathsIsa isa) { return core_of(isa); }

void use_maths_isa(MathsIsa isa) { maths = core_of(isa); }

MathsCore maths = core_of(best_maths_isa());
