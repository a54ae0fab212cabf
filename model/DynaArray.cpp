// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DynaArray.h"

#include "model/Errors.h"
#include "system/GlobalMemory.h"
#include "system/SystemMessage.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace {

void ReportAllocationFailure(std::uint64_t Bytes)
{
    sys::ShowSystemError("Error while trying to allocate " + std::to_string(Bytes) +
                         " bytes of RAM. Not enough memory.");
}

// A block larger than 32 bits can count is reported like any other failed allocation.
void *AllocateBlock(std::uint64_t Bytes)
{
    if (Bytes > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    return sys::GlobalAllocZero(static_cast<std::size_t>(Bytes));
}

} // namespace

TDynaArray::TDynaArray(std::uint32_t RecSize, void *Cursor, TPublishFn PublishFn)
    : Cursor(Cursor), PublishFn(PublishFn), FRecSize(RecSize)
{
}

TDynaArray::~TDynaArray()
{
    sys::GlobalFreeBlock(FData);
}

std::uint64_t TDynaArray::BlockSizeFor(std::uint32_t Records) const
{
    return (static_cast<std::uint64_t>(Records - 1) / BlockRecs + 1) * FRecSize * BlockRecs;
}

void *TDynaArray::Select(std::int32_t Index)
{
    FIndex = Index;
    FCurrent = RecordAt(Index);
    Publish();
    return FCurrent;
}

void *TDynaArray::Add()
{
    ++FCount;
    if (!Grow()) {
        --FCount;
        throw EOutOfMemory();
    }
    return Select(static_cast<std::int32_t>(FCount - 1));
}

// Makes the block fit Count (at least 1). Returns false, with the array unchanged, when
// no block of the needed size can be had.
bool TDynaArray::Grow()
{
    if (FCount <= FReserved)
        return true;
    FReserved = 0;
    std::uint64_t NewSize = BlockSizeFor(FCount);
    if (NewSize == FAllocSize)
        return true;
    void *NewData = AllocateBlock(NewSize);
    if (!NewData) {
        ReportAllocationFailure(NewSize);
        return false;
    }
    // After a failed Shrink the old block can be larger than the new one.
    if (FData)
        std::memcpy(NewData, FData, std::min<std::uint64_t>(FAllocSize, NewSize));
    sys::GlobalFreeBlock(FData);
    FData = NewData;
    FAllocSize = static_cast<std::uint32_t>(NewSize);
    return true;
}

// Makes the block fit Count after a removal. When the smaller block cannot be had, the
// larger one is kept: it still holds every record, so the removal stands.
void TDynaArray::Shrink()
{
    FReserved = 0;
    if (FCount == 0) {
        sys::GlobalFreeBlock(FData);
        FData = nullptr;
        FAllocSize = 0;
        return;
    }
    std::uint64_t NewSize = BlockSizeFor(FCount);
    if (NewSize == FAllocSize)
        return;
    void *NewData = AllocateBlock(NewSize);
    if (!NewData) {
        ReportAllocationFailure(NewSize);
        return;
    }
    std::memcpy(NewData, FData, std::min<std::uint64_t>(FAllocSize, NewSize));
    sys::GlobalFreeBlock(FData);
    FData = NewData;
    FAllocSize = static_cast<std::uint32_t>(NewSize);
}

bool TDynaArray::Reserve(std::uint32_t Records)
{
    if (FCount > 0 || Records == 0)
        return true;
    const std::uint64_t NewSize = BlockSizeFor(Records);
    void *NewData = AllocateBlock(NewSize);
    if (!NewData) {
        ReportAllocationFailure(NewSize);
        return false;
    }
    sys::GlobalFreeBlock(FData);
    FData = NewData;
    FAllocSize = static_cast<std::uint32_t>(NewSize);
    FReserved = Records;
    return true;
}

void TDynaArray::EndReserve()
{
    if (FReserved != 0 && FCount < FReserved)
        Shrink();
    FReserved = 0;
}

void TDynaArray::Delete(std::int32_t Index)
{
    if (Index < 0 || FCount == 0 || static_cast<std::uint32_t>(Index) > FCount - 1)
        return;
    std::size_t Tail = static_cast<std::size_t>(FCount - 1 - static_cast<std::uint32_t>(Index)) * FRecSize;
    if (Tail > 0)
        std::memmove(RecordAt(Index), RecordAt(Index + 1), Tail);
    --FCount;
    Shrink();
    FIndex = -1;
    FCurrent = nullptr;
    Publish();
}

void TDynaArray::Clear()
{
    FReserved = 0;
    FCount = 0;
    sys::GlobalFreeBlock(FData);
    FData = nullptr;
    FCurrent = nullptr;
    FIndex = -1;
    FAllocSize = 0;
    Publish();
}

void TDynaArray::First()
{
    if (FCount == 0)
        return;
    Select(0);
}
