// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Stands in for the system's allocator while it lives, so that a test can make the model's memory
// run out at any chosen allocation and then count what was not given back. Also silences and keeps
// the system messages a failed allocation shows. Both are put back on destruction, so a check that
// fails and leaves the test early cannot leave the test double installed.

#include "model/Errors.h"
#include "system/GlobalMemory.h"
#include "tests/support/SystemHookGuards.h"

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
        // The granted blocks come from the default allocator, which also takes back the blocks it
        // made before this one was installed, so blocks may cross from one to the other.
        void *Block = sys::DefaultBlockAllocator().Alloc(Bytes);
        Live().insert(Block);
        return Block;
    }
    static void Free(void *Block)
    {
        Live().erase(Block);
        sys::DefaultBlockAllocator().Free(Block);
    }

    TBlockAllocatorGuard AllocatorGuard{{&Alloc, &Free}};
    TSystemMessageGuard SinkGuard{[](const std::string &Text) { Messages.push_back(Text); }};
};

// Calls Change with ever more allocations granted until it succeeds. Before every failing call
// Check(Granted) is asked to confirm what the failure left; returns the number of failing calls, -1
// when a check failed.
template <class TChange, class TCheck> int FailEveryAllocation(TChange Change, TCheck Check)
{
    for (int Granted = 0;; ++Granted) {
        TFailingAllocator::FailAfter = Granted;
        try {
            Change();
            TFailingAllocator::FailAfter = -1;
            return Granted;
        } catch (const EOutOfMemory &) {
            TFailingAllocator::FailAfter = -1;
            if (!Check(Granted))
                return -1;
        }
    }
}
