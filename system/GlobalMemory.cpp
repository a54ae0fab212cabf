// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/GlobalMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace sys {

namespace {

// The default allocator keeps the model's blocks and strings up to BlockLimit bytes in regions of
// its own: anonymous memory in large steps, with transparent huge pages asked for. A load of 10,000
// professors makes some 200,000 such allocations, almost all of them new memory; taken from the heap
// in 4 KiB pages each page costs a fault, which on a virtual machine is what a start spends its time
// on. A region is zero when it is mapped, so nothing handed out for the first time is cleared again.
// Larger blocks, rare and short-lived in comparison, come from calloc.
//
// Every allocation carries a header with its size class. A block given back goes onto the free list
// of its class and is the next one of that class handed out, cleared; regions are never unmapped, so
// the memory of the largest model held stays with the program, as the heap's would.
constexpr std::size_t Granule = 16;
constexpr std::size_t BlockLimit = 64 * 1024;
constexpr std::size_t ClassCount = BlockLimit / Granule + 1;
constexpr std::size_t HugePage = std::size_t(2) << 20;
constexpr std::size_t FirstRegion = HugePage;
constexpr std::size_t LargestRegion = std::size_t(32) << 20;

struct alignas(Granule) THeader
{
    std::size_t Class; // bytes of the allocation after the header, a multiple of Granule
};

// The heap's lock. The model, the only user, lives on one thread, so the lock is never contended; it
// is there so that a second thread cannot break the lists. Taking a free flag is one atomic exchange,
// about half of what a mutex costs, and a load takes it some 400,000 times.
class TSpinLock
{
public:
    void lock()
    {
        while (Flag.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
    }
    void unlock() { Flag.clear(std::memory_order_release); }

private:
    std::atomic_flag Flag;
};

struct TRegion
{
    char *Begin;
    char *End;
};

class TRegionHeap
{
public:
    void *Allocate(std::size_t Bytes)
    {
        const std::size_t Class = (Bytes + Granule - 1) / Granule * Granule;
        const std::lock_guard<TSpinLock> Guard(Lock);
        if (void *Free = FreeLists[Class / Granule]) {
            FreeLists[Class / Granule] = *static_cast<void **>(Free);
            std::memset(Free, 0, Class);
            return Free;
        }
        const std::size_t Need = sizeof(THeader) + Class;
        if (Next == nullptr || std::size_t(Limit - Next) < Need) {
            if (!NewRegion())
                return nullptr;
        }
        auto *Header = reinterpret_cast<THeader *>(Next);
        Header->Class = Class;
        Next += Need;
        return Header + 1;
    }

    // False when Block lies in no region: then it came from calloc.
    bool Release(void *Block)
    {
        const std::lock_guard<TSpinLock> Guard(Lock);
        if (!Holds(static_cast<char *>(Block)))
            return false;
        const std::size_t Class = (static_cast<THeader *>(Block) - 1)->Class;
        *static_cast<void **>(Block) = FreeLists[Class / Granule];
        FreeLists[Class / Granule] = Block;
        return true;
    }

private:
    bool Holds(const char *Block) const
    {
        for (const TRegion &R : Regions)
            if (Block >= R.Begin && Block < R.End)
                return true;
        return false;
    }

    // Maps the next region, twice as large as the last up to LargestRegion, aligned to a huge page so
    // that all of it can be backed by huge pages. A region that cannot be had leaves the allocation to
    // fail as calloc's would.
    bool NewRegion()
    {
        const std::size_t Size = Regions.empty() ? FirstRegion : std::min(LargestRegion, RegionSize * 2);
        void *Mapped = ::mmap(nullptr, Size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (Mapped == MAP_FAILED)
            return false;
        char *Raw = static_cast<char *>(Mapped);
        char *Begin =
            reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(Raw) + HugePage - 1) & ~(HugePage - 1));
        if (Begin > Raw)
            ::munmap(Raw, std::size_t(Begin - Raw));
        if (char *Tail = Begin + Size; Tail < Raw + Size + HugePage)
            ::munmap(Tail, std::size_t(Raw + Size + HugePage - Tail));
        ::madvise(Begin, Size, MADV_HUGEPAGE);
        try {
            Regions.push_back({Begin, Begin + Size});
        } catch (...) {
            ::munmap(Begin, Size);
            return false;
        }
        RegionSize = Size;
        Next = Begin;
        Limit = Begin + Size;
        return true;
    }

    TSpinLock Lock;
    std::vector<TRegion> Regions;
    std::vector<void *> FreeLists = std::vector<void *>(ClassCount, nullptr);
    std::size_t RegionSize = 0;
    char *Next = nullptr;
    char *Limit = nullptr;
};

TRegionHeap &Heap()
{
    // Never destroyed: blocks may still be given back while static objects go.
    static auto *Instance = new TRegionHeap;
    return *Instance;
}

void *AllocateZeroed(std::size_t Bytes)
{
    if (Bytes <= BlockLimit)
        return Heap().Allocate(Bytes ? Bytes : 1);
    return std::calloc(Bytes, 1);
}

void ReleaseBlock(void *Block)
{
    if (!Heap().Release(Block))
        std::free(Block);
}

TBlockAllocator &CurrentAllocator()
{
    static TBlockAllocator Allocator = DefaultBlockAllocator();
    return Allocator;
}

} // namespace

TBlockAllocator DefaultBlockAllocator()
{
    return {&AllocateZeroed, &ReleaseBlock};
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
