#pragma once

// Stands in for the system's allocator while it lives, so that a test can make the model's memory
// run out at any chosen allocation and then count what was not given back. Also silences and keeps
// the system messages a failed allocation shows. Both are put back on destruction, so a check that
// fails and leaves the test early cannot leave the test double installed.

#include "tests/support/SystemHookGuards.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

class TFailingAllocator
{
public:
    // Allocations granted before every later one fails; -1: none fails.
    static inline int FailAfter = -1;
    // The sizes asked for, failed ones included, in order.
    static inline std::vector<std::size_t> Requests;
    // The system messages shown, in order.
    static inline std::vector<std::string> Messages;

    TFailingAllocator()
    {
        FailAfter = -1;
        Requests.clear();
        Messages.clear();
        Live().clear();
    }

    // Blocks handed out since construction and not yet given back.
    static std::size_t LiveBlocks() { return Live().size(); }

private:
    static std::set<void *> &Live()
    {
        static std::set<void *> Blocks;
        return Blocks;
    }
    static void *Alloc(std::size_t Bytes)
    {
        Requests.push_back(Bytes);
        if (FailAfter == 0)
            return nullptr;
        if (FailAfter > 0)
            --FailAfter;
        // Both allocators hand out calloc blocks, so blocks may cross from one to the other.
        void *Block = std::calloc(Bytes ? Bytes : 1, 1);
        Live().insert(Block);
        return Block;
    }
    static void Free(void *Block)
    {
        Live().erase(Block);
        std::free(Block);
    }

    TBlockAllocatorGuard AllocatorGuard{{&Alloc, &Free}};
    TSystemMessageGuard SinkGuard{[](const std::string &Text) { Messages.push_back(Text); }};
};
