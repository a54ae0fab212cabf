// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Errors.h"
#include "model/FachValues.h"
#include "tests/model/FailingAllocator.h"
#include "tests/support/ModelFixture.h"

#include <QtTest>

#include <climits>
#include <vector>

using TFaecher = std::vector<TFachValues>;
Q_DECLARE_METATYPE(TFaecher)

namespace {

// The lines TModelFixture::Describe gives for a professor with these subjects.
QStringList Lines(const QByteArray &Name, const TFaecher &Faecher)
{
    QStringList Result{"P " + QString::fromLatin1(Name)};
    for (const TFachValues &F : Faecher)
        Result << QString("  F %1|%2|%3|%4|%5")
                      .arg(QString::fromLatin1(F.Name.c_str()), QString::fromLatin1(F.Kuerzel.c_str()))
                      .arg(F.Semester)
                      .arg(F.StartJahr)
                      .arg(F.Interval);
    return Result;
}

QStringList Described(const TFaecher &Faecher)
{
    QStringList Result = Lines("", Faecher);
    Result.removeFirst();
    return Result;
}

TProfRec &ProfAt(TModelFixture &M, std::uint32_t Index)
{
    return *static_cast<TProfRec *>(M.Profs.Select(static_cast<std::int32_t>(Index)));
}

const TFaecher Three{{"Analysis", "AN", 2, 2008, 3}, {"Lineare Algebra", "", 1, 2008, 2}, {"Logik", "L", 1, 2010, 5}};

} // namespace

class TstFachValues : public QObject
{
    Q_OBJECT

private slots:
    void addProfCopiesNameAndSubjects_data()
    {
        QTest::addColumn<QByteArray>("Name");
        QTest::addColumn<TFaecher>("Faecher");
        QTest::addColumn<QStringList>("Model");
        QTest::newRow("no subjects") << QByteArray("Leer") << TFaecher{} << QStringList{"P Leer"};
        QTest::newRow("empty name and abbreviation")
            << QByteArray() << TFaecher{{"X", "", 1, 2000, 2}} << QStringList{"P ", "  F X||1|2000|2"};
        QTest::newRow("subjects in order") << QByteArray("Meier") << Three << Lines("Meier", Three);
        QTest::newRow("stored values are taken unchecked")
            << QByteArray("M\xfcller") << TFaecher{{"a", " ", -7, INT_MIN, INT_MAX}}
            << QStringList{QString::fromLatin1("P M\xfcller"), "  F a| |-7|-2147483648|2147483647"};
        QTest::newRow("zero byte ends a string")
            << QByteArray("Ab\0cd", 5) << TFaecher{{std::string("X\0Y", 3), "K", 1, 2000, 2}}
            << QStringList{"P Ab", "  F X|K|1|2000|2"};
    }
    void addProfCopiesNameAndSubjects()
    {
        QFETCH(QByteArray, Name);
        QFETCH(TFaecher, Faecher);
        QFETCH(QStringList, Model);
        TFailingAllocator Allocator;
        {
            TModelFixture M;
            M.AddProf("Vorher", {{"Y", "Z", 2, 1999, 1}});
            TFaecher Source = Faecher;
            TProfRec &Prof =
                AddProf(M.Profs, M.CurProf, M.CurFach, std::string_view(Name.constData(), Name.size()), Source);
            QCOMPARE(M.CurProf, &Prof);
            QCOMPARE(M.Profs.Index(), 1);
            QCOMPARE(Prof.Faecher->Count(), std::uint32_t(Faecher.size()));
            // The record owns copies: what the caller does with its values afterwards changes nothing.
            for (TFachValues &F : Source)
                F.Name = F.Kuerzel = "changed";
            QCOMPARE(M.Describe(), (QStringList{"P Vorher", "  F Y|Z|2|1999|1"} + Model));
            QCOMPARE(Described(FachValuesOf(*ProfAt(M, 1).Faecher, M.CurFach)), Model.mid(1));
        }
        QCOMPARE(TFailingAllocator::LiveBlocks(), std::size_t(0));
    }

    // Whatever allocation fails, AddProf leaves the professors as they were and nothing allocated behind.
    // The new record lands in the slot behind the last one, which still holds a copy of the pointers
    // of the professor that the deletion moved down.
    void failedAddProfLeavesModelAsItWas()
    {
        TFailingAllocator Allocator;
        {
            TModelFixture M;
            M.AddProf("Weg", {{"Q", "R", 1, 2000, 2}});
            M.AddProf("A", {{"X", "Y", 1, 2000, 2}});
            ReleaseProfRec(ProfAt(M, 0), M.CurFach);
            M.Profs.Delete(0);
            const QStringList Before = M.Describe();
            const std::size_t LiveBefore = TFailingAllocator::LiveBlocks();

            const auto Add = [&] { AddProf(M.Profs, M.CurProf, M.CurFach, "Neu", Three); };
            // The cursor first: Describe walks the professors and moves it.
            const auto LeftAsItWas = [&](int) {
                return M.CurProf == nullptr && M.Describe() == Before && TFailingAllocator::LiveBlocks() == LiveBefore;
            };
            const int Failures = FailEveryAllocation(Add, LeftAsItWas);
            // The name, the subject block and two strings per subject.
            QCOMPARE(Failures, 2 + 2 * int(Three.size()));
            QCOMPARE(M.Describe(), (QStringList{"P A", "  F X|Y|1|2000|2"} + Lines("Neu", Three)));
        }
        QCOMPARE(TFailingAllocator::LiveBlocks(), std::size_t(0));
    }

    void failedAppendLeavesSubjectsAsTheyWere_data()
    {
        QTest::addColumn<int>("Existing");
        QTest::newRow("inside the block") << 1;
        QTest::newRow("across a block boundary") << 99;
    }
    void failedAppendLeavesSubjectsAsTheyWere()
    {
        QFETCH(int, Existing);
        TFailingAllocator Allocator;
        {
            TModelFixture M;
            TFaecher Old;
            for (int I = 0; I < Existing; ++I)
                Old.push_back({"F" + std::to_string(I), "", 1, 2000 + I, 1});
            TProfRec &Prof = AddProf(M.Profs, M.CurProf, M.CurFach, "P", Old);
            const QStringList Before = M.Describe();
            const std::size_t LiveBefore = TFailingAllocator::LiveBlocks();

            const auto Append = [&] { AppendFaecher(*Prof.Faecher, M.CurFach, Three); };
            const auto LeftAsItWas = [&](int) {
                return M.CurFach == nullptr && M.Describe() == Before && TFailingAllocator::LiveBlocks() == LiveBefore;
            };
            const int Failures = FailEveryAllocation(Append, LeftAsItWas);
            // At least two strings per subject; across a block boundary also the larger block, and the
            // smaller one that the next Add takes again when a failed rollback kept the larger.
            QVERIFY(Failures >= 2 * int(Three.size()) + (Existing + int(Three.size()) > 100 ? 1 : 0));
            QCOMPARE(M.CurFach, static_cast<const TFachRec *>(Prof.Faecher->Data()) + Existing + 2);
            QCOMPARE(M.Describe(), Before + Described(Three));
        }
        QCOMPARE(TFailingAllocator::LiveBlocks(), std::size_t(0));
    }

    void replaceProfGivesNewNameAndSubjects_data()
    {
        QTest::addColumn<TFaecher>("Old");
        QTest::addColumn<TFaecher>("New");
        QTest::newRow("more subjects") << TFaecher{{"X", "", 1, 2000, 2}} << Three;
        QTest::newRow("fewer subjects") << Three << TFaecher{{"X", "", 1, 2000, 2}};
        QTest::newRow("no subjects left") << Three << TFaecher{};
        QTest::newRow("first subjects") << TFaecher{} << Three;
    }
    void replaceProfGivesNewNameAndSubjects()
    {
        QFETCH(TFaecher, Old);
        QFETCH(TFaecher, New);
        TFailingAllocator Allocator;
        {
            TModelFixture M;
            AddProf(M.Profs, M.CurProf, M.CurFach, "Alt", Old);
            M.AddProf("Andere", {{"Q", "R", 2, 1999, 4}});
            TProfRec &Prof = ProfAt(M, 0);
            TDynaArray *const Array = Prof.Faecher;
            ReplaceProf(Prof, M.CurFach, "Neu", New);
            QCOMPARE(Prof.Faecher, Array);
            QCOMPARE(M.CurFach, New.empty() ? nullptr : static_cast<const TFachRec *>(Array->Data()) + New.size() - 1);
            QCOMPARE(M.Describe(), Lines("Neu", New) + Lines("Andere", {{"Q", "R", 2, 1999, 4}}));
        }
        QCOMPARE(TFailingAllocator::LiveBlocks(), std::size_t(0));
    }

    // A name that cannot be copied changes nothing; later failures leave the new name without subjects.
    // Either way every string is whole and nothing allocated is left behind.
    void failedReplaceKeepsRecordWhole()
    {
        TFailingAllocator Allocator;
        {
            TModelFixture M;
            AddProf(M.Profs, M.CurProf, M.CurFach, "Alt", Three);
            const QStringList Before = M.Describe();
            const auto Replace = [&] {
                ReplaceProf(ProfAt(M, 0), M.CurFach, "Neu", {{"X", "", 1, 2000, 2}, {"Y", "Z", 2, 2001, 3}});
            };
            const auto LeftWhole = [&](int Granted) {
                return M.Describe() == (Granted == 0 ? Before : QStringList{"P Neu"});
            };
            const int Failures = FailEveryAllocation(Replace, LeftWhole);
            // The name, the subject block and two strings per subject.
            QCOMPARE(Failures, 2 + 2 * 2);
            QCOMPARE(M.Describe(), (QStringList{"P Neu", "  F X||1|2000|2", "  F Y|Z|2|2001|3"}));
        }
        QCOMPARE(TFailingAllocator::LiveBlocks(), std::size_t(0));
    }

    // A new name alone: the subject array and its records stay where they are. A name that cannot be
    // copied changes nothing, and nothing allocated is left behind.
    void renameProfKeepsSubjects()
    {
        TFailingAllocator Allocator;
        {
            TModelFixture M;
            AddProf(M.Profs, M.CurProf, M.CurFach, "Alt", Three);
            const TDynaArray *const Array = ProfAt(M, 0).Faecher;
            const void *const Records = Array->Data();
            const QStringList Before = M.Describe();
            const int Failures = FailEveryAllocation([&] { RenameProf(ProfAt(M, 0), "Neu"); },
                                                     [&](int) { return M.Describe() == Before; });
            QCOMPARE(Failures, 1);
            QCOMPARE(M.Describe(), Lines("Neu", Three));
            QCOMPARE(ProfAt(M, 0).Faecher, Array);
            QCOMPARE(ProfAt(M, 0).Faecher->Data(), Records);
        }
        QCOMPARE(TFailingAllocator::LiveBlocks(), std::size_t(0));
    }

    void fachValuesOfEmptyArrayIsEmpty()
    {
        TModelFixture M;
        TProfRec &Prof = AddProf(M.Profs, M.CurProf, M.CurFach, "Leer", {});
        QVERIFY(FachValuesOf(*Prof.Faecher, M.CurFach).empty());
    }
};

QTEST_APPLESS_MAIN(TstFachValues)
#include "tst_fachvalues.moc"
