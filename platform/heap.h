#pragma once
// Heap blocks, as the program takes them: a few at a time, each released before long.
#include <cstddef>

void* heap_allocate(std::size_t bytes);  // nullptr when no block can be had
void heap_release(void* block);          // nullptr is allowed

// For tests: the n-th allocation from now fails (n = 1 is the next one); 0 cancels.
void heap_fail_allocation(int n);
