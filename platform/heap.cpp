// Heap blocks from the host's allocator, with one planned failure for the tests.
#include "platform/heap.h"

#include <cstdlib>

namespace {
int allocations_until_failure = 0;
}

void* heap_allocate(std::size_t bytes) {
  if (allocations_until_failure > 0 && --allocations_until_failure == 0) return nullptr;
  return std::malloc(bytes);
}

void heap_release(void* block) { std::free(block); }

void heap_fail_allocation(int n) { allocations_until_failure = n > 0 ? n : 0; }
