// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <new>

namespace sys {

// Where the model's memory comes from: the record arrays' blocks, the records' strings and the data
// file's bytes. Alloc hands out a zero-filled block or null on failure; Free takes back what Alloc
// gave (null is allowed).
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

// A standard allocator on GlobalAllocZero, for containers that tests must be able to run out of
// memory: throws std::bad_alloc when no block can be had.
template <class T> struct TGlobalAllocator
{
    using value_type = T;

    TGlobalAllocator() = default;
    template <class U> TGlobalAllocator(const TGlobalAllocator<U> &) noexcept {}

    T *allocate(std::size_t Count)
    {
        if (Count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        void *Block = GlobalAllocZero(Count * sizeof(T));
        if (!Block)
            throw std::bad_alloc();
        return static_cast<T *>(Block);
    }
    void deallocate(T *Block, std::size_t) noexcept { GlobalFreeBlock(Block); }

    template <class U> bool operator==(const TGlobalAllocator<U> &) const noexcept { return true; }
};

} // namespace sys
