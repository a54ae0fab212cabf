// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DynaArray.h"
#include "model/Errors.h"
#include "model/ProfRec.h"
#include "system/GlobalMemory.h"
#include "tests/model/FailingAllocator.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Checks TDynaArray, a container of fixed-size records that grows in steps of 100 and reports its
// current record through a pointer owned by the caller, and then the default block allocator. The
// array tests run on TFailingAllocator, whose static Requests, Messages and FailAfter log the
// calls and make them fail on demand. With 20-byte records one step is 2000 bytes, which is where
// the expected sizes come from. Since the allocator's state is static, a fresh one is installed
// before a test and dropped after it.
struct TRec20
{
    std::int32_t Values[5];
};
// The literal byte counts in the tests (2000, 4000, 6000) are multiples of 100 * 20, so padding in
// the record would break them all.
static_assert(sizeof(TRec20) == 20);

// What the system messages said since the allocator was installed.
QStringList Messages()
{
    // Returning the whole list lets a test compare it in one go, which also catches an extra or
    // repeated message.
    QStringList Texts;
    for (const std::string &Text : TFailingAllocator::Messages)
        Texts << QString::fromStdString(Text);
    return Texts;
}

// A length of 0 gives true without reading P.
bool AllZero(const void *P, std::size_t Bytes)
{
    auto *B = static_cast<const unsigned char *>(P);
    for (std::size_t I = 0; I < Bytes; ++I)
        if (B[I])
            return false;
    return true;
}

// Numbering restarts at 0 on each call: filling 150 and then 51 gives the record at index 150 the
// value 0. The result of Add is used unchecked because a failed growth throws.
void FillRecords(TDynaArray &A, int Count)
{
    for (int I = 0; I < Count; ++I)
        static_cast<TRec20 *>(A.Add())->Values[0] = I;
}

// Tests the half-open range of the allocated bytes, not of the records in use, so a spare slot
// counts as inside. An array without a block gives false.
bool InBlock(const TDynaArray &A, const void *P)
{
    auto *Begin = static_cast<const char *>(A.Data());
    auto *Q = static_cast<const char *>(P);
    return Begin && Q >= Begin && Q < Begin + A.AllocSize();
}

} // namespace

// Qt Test runs the private slots; a slot ending in _data supplies the rows for the slot of the
// same name, and init and cleanup surround every row, so no row sees the log of another.
class TstDynaArray : public QObject
{
    Q_OBJECT

    std::optional<TFailingAllocator> Allocator;

private slots:
    // The allocator sits in an optional so that a test can remove it early; the reset in cleanup
    // then finds it empty and does nothing.
    void init() { Allocator.emplace(); }
    void cleanup() { Allocator.reset(); }

    // The cursor starts on a real record rather than null, so a stray write of null by the
    // constructor, First or Next would show.
    void newArrayHoldsNothingAndLeavesCursorAlone()
    {
        TRec20 Marker{};
        TRec20 *Cursor = &Marker;
        TDynaArray A(&Cursor);
        QCOMPARE(A.Count(), 0u);
        QCOMPARE(A.Data(), nullptr);
        QCOMPARE(A.AllocSize(), 0u);
        QCOMPARE(A.Index(), -1);
        A.First();
        QVERIFY(!A.Next());
        QCOMPARE(Cursor, &Marker);
        QVERIFY(TFailingAllocator::Requests.empty());
    }

    void firstAddAllocatesOneZeroFilledStep()
    {
        TRec20 *Cursor = nullptr;
        TDynaArray A(&Cursor);
        void *Rec = A.Add();
        QCOMPARE(TFailingAllocator::Requests, std::vector<std::size_t>{2000});
        QCOMPARE(A.AllocSize(), 2000u);
        QCOMPARE(static_cast<void *>(Cursor), Rec);
        QCOMPARE(A.Index(), 0);
        // The whole step is checked, not just the record handed out, because later Adds take their
        // slots from the same block.
        QVERIFY(AllZero(A.Data(), 2000));
    }

    // Record 101 needs 2020 bytes, which rounds up to two steps, 4000.
    void addPastHundredMovesIntoLargerBlock()
    {
        TRec20 *Cursor = nullptr;
        TDynaArray A(&Cursor);
        FillRecords(A, 100);
        // Kept only to compare addresses; the block behind it is given up when the array moves.
        const void *OldData = A.Data();
        void *Rec = A.Add();
        QCOMPARE(A.AllocSize(), 4000u);
        QCOMPARE(TFailingAllocator::Requests, (std::vector<std::size_t>{2000, 4000}));
        QVERIFY(A.Data() != OldData);
        // Cursor and index are checked before the loop below, since Select picks another record.
        QCOMPARE(static_cast<void *>(Cursor), Rec);
        QVERIFY(InBlock(A, Cursor));
        QCOMPARE(A.Index(), 100);
        for (int I = 0; I < 100; ++I)
            QCOMPARE(static_cast<TRec20 *>(A.Select(I))->Values[0], I);
        // Room behind the copied records reads zero.
        QVERIFY(AllZero(static_cast<const char *>(A.Data()) + 2000, 2000));
    }

    // A block reserved for N records takes the next N Adds with one allocation; from then on Add and
    // Delete keep the block at Count rounded up to 100, as without the reservation.
    void reserveTakesTheRecordsInOneBlock_data()
    {
        QTest::addColumn<int>("Records");
        QTest::addColumn<int>("Adds");
        QTest::addColumn<int>("Deletes");
        QTest::addColumn<std::vector<std::size_t>>("Requests");
        QTest::addColumn<uint>("Block");
        // 150 records round up to 200 slots, 4000 bytes. In the next row record 201 no longer fits
        // and asks for 300 slots, 6000 bytes.
        QTest::newRow("150 reserved, 150 added") << 150 << 150 << 0 << std::vector<std::size_t>{4000} << 4000u;
        QTest::newRow("150 reserved, 201 added") << 150 << 201 << 0 << std::vector<std::size_t>{4000, 6000} << 6000u;
        // 250 records reserve 300 slots; the fiftieth deletion leaves exactly 200, and the block
        // shrinks to 4000 bytes.
        QTest::newRow("250 reserved, 250 added, 50 deleted")
            << 250 << 250 << 50 << std::vector<std::size_t>{6000, 4000} << 4000u;
        // One step is the smallest block, so the deletions cause no further request until the last
        // one releases it.
        QTest::newRow("100 reserved, 100 added, all deleted")
            << 100 << 100 << 100 << std::vector<std::size_t>{2000} << 0u;
    }
    void reserveTakesTheRecordsInOneBlock()
    {
        QFETCH(int, Records);
        QFETCH(int, Adds);
        QFETCH(int, Deletes);
        QFETCH(std::vector<std::size_t>, Requests);
        QFETCH(uint, Block);
        TRec20 *Cursor = nullptr;
        TDynaArray A(&Cursor);
        QVERIFY(A.Reserve(std::uint32_t(Records)));
        QCOMPARE(A.Count(), 0u);
        const void *Reserved = A.Data();
        // The Adds are split at the reservation: the first part must leave the block where it is,
        // and only the rest may move it.
        FillRecords(A, std::min(Adds, Records));
        QCOMPARE(A.Data(), Reserved);
        FillRecords(A, Adds - std::min(Adds, Records));
        for (int I = 0; I < Deletes; ++I)
            A.Delete(0);
        QCOMPARE(TFailingAllocator::Requests, Requests);
        QCOMPARE(A.AllocSize(), Block);
        QCOMPARE(A.Count(), std::uint32_t(Adds - Deletes));
        // Deleting index 0 repeatedly moves the numbering down, so after 50 deletions the first
        // record holds 50. With everything deleted there is no record to select.
        if (Adds > Deletes)
            QCOMPARE(static_cast<TRec20 *>(A.Select(0))->Values[0], Deletes);
    }

    void reserveWithoutMemoryReportsAndKeepsArray()
    {
        TRec20 *Cursor = nullptr;
        TDynaArray A(&Cursor);
        // Zero makes the very next allocation fail. Reserve answers with false here, whereas Add
        // throws.
        TFailingAllocator::FailAfter = 0;
        QVERIFY(!A.Reserve(300));
        QCOMPARE(A.Data(), nullptr);
        QCOMPARE(A.AllocSize(), 0u);
        QCOMPARE(Messages(), QStringList{"Error while trying to allocate 6000 bytes of RAM. Not enough memory."});
    }

    void deleteBackOntoHundredShrinksAndLastDeleteReleases()
    {
        TRec20 *Cursor = nullptr;
        TDynaArray A(&Cursor);
        FillRecords(A, 101);
        // Going from 101 to 100 records crosses the step boundary, so the array moves back into a
        // 2000-byte block and must carry all 100 records along.
        A.Delete(100);
        QCOMPARE(A.Count(), 100u);
        QCOMPARE(A.AllocSize(), 2000u);
        QCOMPARE(static_cast<TRec20 *>(A.Select(99))->Values[0], 99);

        TDynaArray B(&Cursor);
        // The 7 would show up in the record added last if the old bytes came back.
        static_cast<TRec20 *>(B.Add())->Values[0] = 7;
        B.Delete(0);
        QCOMPARE(B.Data(), nullptr);
        QCOMPARE(B.AllocSize(), 0u);
        auto *Fresh = static_cast<TRec20 *>(B.Add());
        QVERIFY(AllZero(Fresh, sizeof(TRec20)));
    }

    void deleteOutsideRangeChangesNothing_data()
    {
        QTest::addColumn<int>("Records");
        QTest::addColumn<int>("Index");
        QTest::newRow("minus one of three") << 3 << -1;
        QTest::newRow("count of three") << 3 << 3;
        QTest::newRow("far beyond") << 3 << 1000000;
        QTest::newRow("lowest index") << 3 << int(INT32_MIN);
        QTest::newRow("zero on empty") << 0 << 0;
        QTest::newRow("minus one on empty") << 0 << -1;
    }
    void deleteOutsideRangeChangesNothing()
    {
        QFETCH(int, Records);
        QFETCH(int, Index);
        TRec20 *Cursor = nullptr;
        TDynaArray A(&Cursor);
        FillRecords(A, Records);
        // Selecting the middle record gives the cursor and index a value that a wrongly accepted
        // deletion would reset. The empty rows have nothing to select and keep null and -1.
        if (Records > 0)
            A.Select(1);
        TRec20 *Before = Cursor;
        const std::int32_t IndexBefore = A.Index();
        A.Delete(Index);
        QCOMPARE(A.Count(), std::uint32_t(Records));
        QCOMPARE(Cursor, Before);
        QCOMPARE(A.Index(), IndexBefore);
    }

    // Deleting the first of 0, 1, 2 moves the others down and leaves the slots as 1, 2, 2. The
    // next Add takes the third slot as it is, so a caller can't count on a zeroed record after a
    // deletion.
    void deleteFirstMovesRestAndResetsCursor()
    {
        TRec20 *Cursor = nullptr;
        TDynaArray A(&Cursor);
        FillRecords(A, 3);
        A.Delete(0);
        QCOMPARE(A.Count(), 2u);
        QCOMPARE(A.Index(), -1);
        QCOMPARE(A.Current(), nullptr);
        QCOMPARE(Cursor, nullptr);
        QCOMPARE(static_cast<TRec20 *>(A.Select(0))->Values[0], 1);
        QCOMPARE(static_cast<TRec20 *>(A.Select(1))->Values[0], 2);
        // The slot behind the last record was not cleared: a new record keeps its bytes.
        QCOMPARE(static_cast<TRec20 *>(A.Add())->Values[0], 2);
    }

    void clearPublishesNullEvenWhenEmpty()
    {
        // A non-null start proves that Clear writes null even with no block to release.
        TRec20 Marker{};
        TRec20 *Cursor = &Marker;
        TDynaArray A(&Cursor);
        A.Clear();
        QCOMPARE(Cursor, nullptr);
        FillRecords(A, 150);
        A.Clear();
        QCOMPARE(A.Count(), 0u);
        QCOMPARE(A.Data(), nullptr);
        QCOMPARE(A.AllocSize(), 0u);
        QCOMPARE(A.Index(), -1);
        QCOMPARE(Cursor, nullptr);
    }

    void walkVisitsEveryRecordOnce()
    {
        TRec20 *Cursor = nullptr;
        TDynaArray A(&Cursor);
        FillRecords(A, 3);
        QList<int> Seen;
        A.First();
        int Calls = 0;
        // The loop counts the failing call too: three records take four calls. That last call
        // moves the index to 3 but leaves the cursor on the last record.
        for (;;) {
            ++Calls;
            if (!A.Next())
                break;
            Seen << Cursor->Values[0];
        }
        QCOMPARE(Calls, 4);
        QCOMPARE(Seen, (QList<int>{0, 1, 2}));
        QCOMPARE(Cursor->Values[0], 2);
        QCOMPARE(A.Index(), 3);
    }

    void nextWithoutFirstContinuesFromSelect()
    {
        TRec20 *Cursor = nullptr;
        TDynaArray A(&Cursor);
        FillRecords(A, 3);
        // Select sets the place where the walk goes on, so the following Next delivers record 1
        // itself, not record 2.
        A.Select(1);
        QVERIFY(A.Next());
        QCOMPARE(Cursor->Values[0], 1);
        // A deletion drops the position, so Next fails although two records remain.
        A.Delete(2);
        QVERIFY(!A.Next());
    }

    // Adding to B leaves the shared cursor on 20, and First on A pulls it back to 10 without a
    // Next. The final deletion in A sets it to null although it was pointing at B's record, so a
    // holder of a shared cursor must position it again after any change to either array.
    void sharedCursorFollowsTheLastPublisher()
    {
        TRec20 *Cursor = nullptr;
        TDynaArray A(&Cursor);
        TDynaArray B(&Cursor);
        static_cast<TRec20 *>(A.Add())->Values[0] = 10;
        static_cast<TRec20 *>(B.Add())->Values[0] = 20;
        A.First();
        QCOMPARE(Cursor->Values[0], 10);
        B.First();
        QVERIFY(B.Next());
        QCOMPARE(Cursor->Values[0], 20);
        A.Delete(0);
        QCOMPARE(Cursor, nullptr);
    }

    void arrayWithoutCursorPublishesNothing()
    {
        // Without a typed cursor the record size has to be passed explicitly.
        TDynaArray A(sizeof(TRec20), nullptr);
        void *Rec = A.Add();
        QCOMPARE(A.Current(), Rec);
        A.Delete(0);
        QCOMPARE(A.Count(), 0u);
    }

    // A failed growth shows the message, throws, and leaves the array exactly as it was.
    void failedGrowthReportsAndKeepsArray_data()
    {
        QTest::addColumn<int>("Before");
        QTest::addColumn<QString>("Message");
        // Both rows sit where the next Add needs a new block: at 0 records the first step, at 100
        // the second.
        QTest::newRow("first block") << 0 << "Error while trying to allocate 2000 bytes of RAM. Not enough memory.";
        QTest::newRow("second block") << 100 << "Error while trying to allocate 4000 bytes of RAM. Not enough memory.";
    }
    void failedGrowthReportsAndKeepsArray()
    {
        QFETCH(int, Before);
        QFETCH(QString, Message);
        TRec20 *Cursor = nullptr;
        TDynaArray A(&Cursor);
        FillRecords(A, Before);
        const void *Data = A.Data();
        // Set only after filling, so that the growth alone fails.
        TFailingAllocator::FailAfter = 0;
        QVERIFY_THROWS_EXCEPTION(EOutOfMemory, A.Add());
        QCOMPARE(Messages(), QStringList{Message});
        QCOMPARE(A.Count(), std::uint32_t(Before));
        QCOMPARE(A.Data(), Data);
        QCOMPARE(A.AllocSize(), std::uint32_t(Before ? 2000 : 0));
        for (int I = 0; I < Before; ++I)
            QCOMPARE(static_cast<TRec20 *>(A.Select(I))->Values[0], I);
        // Memory is back: the array works on.
        TFailingAllocator::FailAfter = -1;
        // From 100 records this Add repeats the growth that failed before, now with success.
        A.Add();
        QCOMPARE(A.Count(), std::uint32_t(Before + 1));
        QVERIFY(InBlock(A, Cursor));
    }

    // A removal whose smaller block cannot be had still stands; the larger block is kept,
    // and later growth copies only what fits.
    void failedShrinkKeepsLargerBlock()
    {
        TRec20 *Cursor = nullptr;
        TDynaArray A(&Cursor);
        FillRecords(A, 101);
        TFailingAllocator::FailAfter = 0;
        // Deleting from 101 records asks for a 2000-byte block and is refused. Unlike Add, Delete
        // only reports this and does not throw; the records have still moved down by one, hence I
        // + 1 below.
        A.Delete(0);
        QCOMPARE(Messages(), QStringList{"Error while trying to allocate 2000 bytes of RAM. Not enough memory."});
        QCOMPARE(A.Count(), 100u);
        QCOMPARE(A.AllocSize(), 4000u);
        QCOMPARE(Cursor, nullptr);
        for (int I = 0; I < 100; ++I)
            QCOMPARE(static_cast<TRec20 *>(A.Select(I))->Values[0], I + 1);

        TFailingAllocator::FailAfter = 0;
        // Deletes from the end, indexes 99 down to 50, so the records holding 1 to 50 stay in
        // place.
        for (int I = 0; I < 50; ++I)
            A.Delete(99 - I);
        QCOMPARE(A.Count(), 50u);
        TFailingAllocator::FailAfter = -1;
        A.Add(); // 51 records want 2000 bytes: a smaller block than the one held
        QCOMPARE(A.AllocSize(), 2000u);
        // Copying all 4000 old bytes would run past the new 2000-byte block; the 50 surviving
        // records fit.
        for (int I = 0; I < 50; ++I)
            QCOMPARE(static_cast<TRec20 *>(A.Select(I))->Values[0], I + 1);
    }

    void blockBeyondThirtyTwoBitsIsAFailedAllocation()
    {
        // One step is 100 * 50000000 = 5000000000 bytes, above the 32-bit limit of 4294967295. Cut
        // to 32 bits it would become 705032704 and might succeed with far too small a block. The
        // message must show the full number, and the allocator must not be asked at all.
        struct TBig
        {
            char Bytes[50000000];
        };
        TBig *Cursor = nullptr;
        TDynaArray A(&Cursor);
        QVERIFY_THROWS_EXCEPTION(EOutOfMemory, A.Add());
        QCOMPARE(Messages(), QStringList{"Error while trying to allocate 5000000000 bytes of RAM. Not enough memory."});
        QCOMPARE(A.Count(), 0u);
        QVERIFY(TFailingAllocator::Requests.empty());
    }

    // The program's own allocator keeps small blocks in regions and hands a block given back out
    // again: every block must read zero however it was used before, and no two live blocks overlap.
    void defaultAllocatorBlocksAreZeroAndApart_data()
    {
        QTest::addColumn<std::size_t>("Bytes");
        QTest::newRow("one byte") << std::size_t(1);
        QTest::newRow("a short string") << std::size_t(23);
        QTest::newRow("100 subjects") << std::size_t(100 * sizeof(TFachRec));
        QTest::newRow("the largest kept in a region") << std::size_t(64 * 1024);
        QTest::newRow("one byte more, from the heap") << std::size_t(64 * 1024 + 1);
        QTest::newRow("a megabyte") << (std::size_t(1) << 20);
    }
    void defaultAllocatorBlocksAreZeroAndApart()
    {
        QFETCH(std::size_t, Bytes);
        // Taken directly, so the failing allocator installed by init plays no part.
        const sys::TBlockAllocator Default = sys::DefaultBlockAllocator();
        // The later rounds matter most: by then blocks filled with the patterns below have been
        // given back and may be handed out again.
        for (int Round = 0; Round < 3; ++Round) {
            auto *First = static_cast<unsigned char *>(Default.Alloc(Bytes));
            auto *Second = static_cast<unsigned char *>(Default.Alloc(Bytes));
            QVERIFY(First && Second);
            QVERIFY(AllZero(First, Bytes));
            QVERIFY(AllZero(Second, Bytes));
            // First is filled before Second and read afterwards, so an overlap at either of its
            // ends would show 0x5A there.
            std::memset(First, 0xA5, Bytes);
            std::memset(Second, 0x5A, Bytes);
            QCOMPARE(First[0], 0xA5);
            QCOMPARE(First[Bytes - 1], 0xA5);
            QCOMPARE(Second[0], 0x5A);
            Default.Free(Second);
            Default.Free(First);
        }
    }

    // The default allocator is locked: two threads taking and giving back blocks of the same sizes at
    // once never get the same block, which each checks by its own pattern in all it holds.
    void defaultAllocatorServesTwoThreadsApart()
    {
        const sys::TBlockAllocator Default = sys::DefaultBlockAllocator();
        std::atomic<int> Ready{0};
        // Each thread writes only its own flag, which is read after the join, so the flags need no
        // lock.
        const auto Work = [&](unsigned char Pattern, bool &Apart) {
            Apart = true;
            // Both start together, so that their calls interleave.
            ++Ready;
            while (Ready.load() < 2) {
            }
            std::vector<std::pair<unsigned char *, std::size_t>> Held;
            for (int Round = 0; Round < 200000; ++Round) {
                // Cycles through seven sizes, 16 to 112 bytes, the same in both threads, so that
                // they compete for the same blocks.
                const std::size_t Bytes = 16 + std::size_t(Round % 7) * 16;
                auto *Block = static_cast<unsigned char *>(Default.Alloc(Bytes));
                std::memset(Block, Pattern, Bytes);
                Held.emplace_back(Block, Bytes);
                // Holding 20 blocks at a time gives the other thread the chance to write into one
                // that was handed out twice.
                if (Held.size() < 20)
                    continue;
                for (const auto &[B, Size] : Held) {
                    // The pattern must be checked before the block is freed, as the other thread
                    // may own it right after. The flag comes first in the condition so that one
                    // failure sticks.
                    Apart = Apart && std::all_of(B, B + Size, [Pattern](unsigned char C) { return C == Pattern; });
                    Default.Free(B);
                }
                Held.clear();
            }
            for (const auto &[B, Size] : Held)
                Default.Free(B);
        };
        bool FirstApart = false, SecondApart = false;
        // std::thread copies its arguments; std::ref makes the worker write to the flag here.
        std::thread First(Work, 0x11, std::ref(FirstApart));
        std::thread Second(Work, 0x22, std::ref(SecondApart));
        // Both joins come before the checks, because a failing QVERIFY returns at once and
        // destroying a running std::thread ends the program.
        First.join();
        Second.join();
        QVERIFY(FirstApart);
        QVERIFY(SecondApart);
    }

    // A block an array gives up goes back to the default allocator; the next array's first record
    // reads zero although the block is taken again.
    void givenUpBlockReadsZeroInTheNextArray()
    {
        // Must happen before the first array is made, so that both arrays draw on the default
        // allocator.
        Allocator.reset();
        TRec20 *Cursor = nullptr;
        const void *Before = nullptr;
        {
            TDynaArray A(&Cursor);
            for (int I = 0; I < 100; ++I)
                std::memset(A.Add(), 0xFF, sizeof(TRec20));
            Before = A.Data();
        }
        TDynaArray B(&Cursor);
        void *Rec = B.Add();
        // The equal address proves that the block really was reused; with a different one the zero
        // check would say nothing about old contents. The old pointer is only compared, never
        // read.
        QCOMPARE(B.Data(), Before);
        QVERIFY(AllZero(B.Data(), B.AllocSize()));
        QCOMPARE(static_cast<void *>(Cursor), Rec);
    }
};

// Supplies main without creating an application object, which these tests do not need. The moc
// include below is required because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TstDynaArray)
#include "tst_dynaarray.moc"
