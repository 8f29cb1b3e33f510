#pragma once

// Heap allocations this program has made so far. A program that links counting_allocator.cpp
// replaces the global allocator with one that counts, so a test or benchmark can read the
// count around the frames it measures.
long long HeapAllocations();
