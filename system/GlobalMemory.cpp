#include "system/GlobalMemory.h"

#include <cstdlib>

namespace sys {

namespace {

void *CallocBlock(std::size_t Bytes)
{
    // calloc(0) may return null; a block of zero bytes is never asked for by the arrays,
    // but an allocator must not report failure for it either.
    return std::calloc(Bytes ? Bytes : 1, 1);
}

TBlockAllocator &CurrentAllocator()
{
    static TBlockAllocator Allocator = DefaultBlockAllocator();
    return Allocator;
}

} // namespace

TBlockAllocator DefaultBlockAllocator()
{
    return {&CallocBlock, &std::free};
}

void *GlobalAllocZero(std::size_t Bytes)
{
    return CurrentAllocator().Alloc(Bytes);
}

void GlobalFreeBlock(void *Block)
{
    if (Block)
        CurrentAllocator().Free(Block);
}

TBlockAllocator SetBlockAllocator(TBlockAllocator Allocator)
{
    TBlockAllocator Previous = CurrentAllocator();
    CurrentAllocator() = Allocator;
    return Previous;
}

} // namespace sys
