#pragma once

#include <cstddef>

namespace platform {

// Where the record arrays get their blocks from. Alloc hands out a zero-filled block
// or null on failure; Free takes back what Alloc gave (null is allowed).
struct TBlockAllocator
{
    void *(*Alloc)(std::size_t Bytes);
    void (*Free)(void *Block);
};

void *GlobalAllocZero(std::size_t Bytes);
void GlobalFreeBlock(void *Block);

// Replaces the allocator for the whole program and returns the one in use before.
// Tests use it to make allocations fail; blocks must go back to the allocator that made them.
TBlockAllocator SetBlockAllocator(TBlockAllocator Allocator);
TBlockAllocator DefaultBlockAllocator();

} // namespace platform
