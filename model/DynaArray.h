// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// A growable array of fixed-size records in one zero-filled block.
//
// Records are moved as raw bytes and never looked into, so they must be trivially copyable;
// nothing a record points to is ever released here, that is the owner's task.
// The array keeps a current record and publishes its address into a pointer variable of the
// caller, the cursor variable, which may be shared by several arrays.
//
// The block holds room for Count rounded up to the next multiple of 100 records and is
// released when Count drops to 0. Addresses handed out become invalid when the block moves:
// on Add past a multiple of 100, on Delete back onto one, on Clear and on destruction.
class TDynaArray
{
public:
    // Records of type TRec, published into the caller's cursor variable Cursor.
    template <class TRec>
    explicit TDynaArray(TRec **Cursor) : TDynaArray(static_cast<std::uint32_t>(sizeof(TRec)), Cursor, &PublishAs<TRec>)
    {
        static_assert(std::is_trivially_copyable_v<TRec>, "records are moved as raw bytes");
        static_assert(sizeof(TRec) <= UINT32_MAX, "the record size is kept in 32 bits");
    }
    // Records of RecSize bytes that no cursor variable follows.
    TDynaArray(std::uint32_t RecSize, std::nullptr_t) : TDynaArray(RecSize, nullptr, nullptr) {}
    virtual ~TDynaArray();

    TDynaArray(const TDynaArray &) = delete;
    TDynaArray &operator=(const TDynaArray &) = delete;

    // Makes record Index current and publishes it. The index is not checked: 0 to Count - 1.
    void *Select(std::int32_t Index);
    // Appends a record, makes it current and publishes it. The record is not cleared: it reads
    // zero in a fresh block, otherwise it keeps what an earlier Delete left in its slot.
    // If the block cannot grow, the system message is shown, nothing changes and EOutOfMemory is thrown.
    void *Add();
    // Gives an empty array the block for Records records at once, so that the next Records calls of
    // Add move nothing; the block fits Count again when Count reaches Records, as a loader that
    // counted its records first makes it. Returns false, with the system message shown, when no such
    // block can be had; an array that is not empty is left alone.
    bool Reserve(std::uint32_t Records);
    // Ends a reservation that Count did not reach (a load cut short): the block fits Count again,
    // and an empty array has none.
    void EndReserve();
    // Removes record Index, moving the later ones down; resets the current record and publishes null.
    // An index outside 0 to Count - 1 changes nothing at all.
    void Delete(std::int32_t Index);
    // Removes all records and releases the block; publishes null.
    void Clear();

    // A walk: First, then Next until it returns false. Between a Next that returned true and the
    // following call, the cursor variable holds the record being visited.
    void First();
    bool Next()
    {
        if (FCount == 0 || FIndex < 0 || static_cast<std::uint32_t>(FIndex) > FCount - 1)
            return false;
        FCurrent = RecordAt(FIndex);
        Publish();
        ++FIndex;
        return true;
    }

    std::uint32_t Count() const { return FCount; }
    std::int32_t Index() const { return FIndex; }
    void *Current() const { return FCurrent; }
    const void *Data() const { return FData; }
    std::uint32_t AllocSize() const { return FAllocSize; }

private:
    using TPublishFn = void (*)(void *Cursor, void *Record);

    template <class TRec> static void PublishAs(void *Cursor, void *Record)
    {
        *static_cast<TRec **>(Cursor) = static_cast<TRec *>(Record);
    }

    TDynaArray(std::uint32_t RecSize, void *Cursor, TPublishFn PublishFn);

    void Publish()
    {
        if (Cursor)
            PublishFn(Cursor, FCurrent);
    }
    void *RecordAt(std::int32_t Index) const
    {
        return static_cast<char *>(FData) + static_cast<std::ptrdiff_t>(Index) * FRecSize;
    }
    std::uint64_t BlockSizeFor(std::uint32_t Records) const;
    bool Grow();
    void Shrink();

    // The growth step: a block holds a multiple of this many records.
    static constexpr std::uint32_t BlockRecs = 100;

    // Pointers first, then the 32-bit counts, so that no padding falls between the fields.
    // PublishFn stores into Cursor with the cursor's real record type.
    void *Cursor;
    void *FCurrent = nullptr;
    void *FData = nullptr;
    TPublishFn PublishFn;
    std::uint32_t FCount = 0;
    std::int32_t FIndex = -1;
    std::uint32_t FAllocSize = 0;
    std::uint32_t FRecSize;
    // The records the block was reserved for while Count has not passed them; 0 otherwise.
    std::uint32_t FReserved = 0;
};
