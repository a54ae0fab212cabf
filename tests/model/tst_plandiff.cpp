// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Errors.h"
#include "model/PlanDiff.h"
#include "model/PlanValues.h"
#include "tests/model/FailingAllocator.h"
#include "tests/support/ModelFixture.h"

#include <QtTest>

// The counts by which one plan differs from another, and a plan replaced whole: plans are written as
// the lines TModelFixture::Describe gives ("P name", "  F name|abbreviation|semester|year|interval").

namespace {

// Fills M with the plan Lines describes.
void Build(TModelFixture &M, const QStringList &Lines)
{
    // A subject line belongs to the last professor line before it, so a plan has to open with a "P
    // " line: without one there is no last record to select.
    for (const QString &Line : Lines) {
        if (Line.startsWith(QLatin1String("P "))) {
            M.AddProf(Line.mid(2).toLatin1());
            continue;
        }
        // Trimming drops the two leading blanks and mid(2) the "F ", so "  F Physik|PH|2|2021|4"
        // splits into Physik, PH, 2, 2021 and 4. All five fields are read below without a check,
        // so a line must have them all, and a name must not hold a "|".
        const QStringList F = Line.trimmed().mid(2).split(QLatin1Char('|'));
        TProfRec &Prof = *static_cast<TProfRec *>(M.Profs.Select(std::int32_t(M.Profs.Count() - 1)));
        AppendFaecher(*Prof.Faecher, M.CurFach,
                      {{F[0].toStdString(), F[1].toStdString(), F[2].toInt(), F[3].toInt(), F[4].toInt()}});
    }
}

// The model ends with this function, so the result is plain values that can be handed to another
// model. The tests use it to get a new plan without touching the model under test.
std::vector<TProfValues> Values(const QStringList &Lines)
{
    TModelFixture M;
    Build(M, Lines);
    return PlanValues(M.Profs, M.CurFach);
}

// Three professors with two, one and no subjects: the counts 3 and 3 in the rows below come from
// here. Changing this plan changes the expected counts of the rows that use it.
const QStringList Plan{"P Weber",    "  F Mathematik|MA|1|2020|2", "  F Physik|PH|2|2021|4",
                       "P Albrecht", "  F Chemie|CH|2|2019|3",     "P Mueller"};

} // namespace

// Qt Test runs a slot once for each row its _data slot adds. The out-of-memory test has no table
// and runs once.
class TstPlanDiff : public QObject
{
    Q_OBJECT

private slots:
    void countsWhatTheSecondPlanAddsTakesAndChanges_data();
    void countsWhatTheSecondPlanAddsTakesAndChanges();
    void replacePlanGivesTheNewPlanInItsOrder_data();
    void replacePlanGivesTheNewPlanInItsOrder();
    void replacePlanIsAllOrNothingWhenMemoryRunsOut();
};

void TstPlanDiff::countsWhatTheSecondPlanAddsTakesAndChanges_data()
{
    QTest::addColumn<QStringList>("From");
    QTest::addColumn<QStringList>("To");
    // Added professors, taken professors, added subjects, taken subjects, changed subjects.
    QTest::addColumn<QList<int>>("Counts");

    QTest::newRow("the same plan") << Plan << Plan << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("both empty") << QStringList{} << QStringList{} << QList<int>{0, 0, 0, 0, 0};
    // The subjects of an added professor are counted as well, not just the professor: 3 and 3.
    QTest::newRow("from nothing: everything added") << QStringList{} << Plan << QList<int>{3, 0, 3, 0, 0};
    QTest::newRow("to nothing: everything taken") << Plan << QStringList{} << QList<int>{0, 3, 0, 3, 0};
    // The two subjects of Weber change places too, so neither order may count as a difference.
    QTest::newRow("professors in another order are the same professors")
        << Plan << QStringList{"P Mueller",
                               "P Albrecht",
                               "  F Chemie|CH|2|2019|3",
                               "P Weber",
                               "  F Physik|PH|2|2021|4",
                               "  F Mathematik|MA|1|2020|2"}
        << QList<int>{0, 0, 0, 0, 0};
    // Neu brings Kunst and Musik, which makes two added subjects. Mueller had none, so his going
    // takes no subject.
    QTest::newRow("a professor added with two subjects, one taken with none")
        << Plan << QStringList{"P Weber",
                               "  F Mathematik|MA|1|2020|2",
                               "  F Physik|PH|2|2021|4",
                               "P Albrecht",
                               "  F Chemie|CH|2|2019|3",
                               "P Neu",
                               "  F Kunst|KU|1|2030|2",
                               "  F Musik|MU|2|2030|2"}
        << QList<int>{1, 1, 2, 0, 0};
    // The name is what identifies a professor: Weber's two subjects are the same as before, yet
    // count as two taken and two added, none changed.
    QTest::newRow("a renamed professor is one taken and one added, with its subjects")
        << Plan << QStringList{"P Weber-Nord", "  F Mathematik|MA|1|2020|2", "  F Physik|PH|2|2021|4",
                               "P Albrecht",   "  F Chemie|CH|2|2019|3",     "P Mueller"}
        << QList<int>{1, 1, 2, 2, 0};
    // Subjects a to d differ in one field each, and e in none, so that four and not five are
    // changed.
    QTest::newRow("abbreviation, semester, year and interval each change a subject") << QStringList{"P A",
                                                                                                    "  F a|X|1|2020|2",
                                                                                                    "  F b|X|1|2020|2",
                                                                                                    "  F c|X|1|2020|2",
                                                                                                    "  F d|X|1|2020|2",
                                                                                                    "  F e|X|1|2020|2"}
                                                                                     << QStringList{"P A",
                                                                                                    "  F a|Y|1|2020|2",
                                                                                                    "  F b|X|2|2020|2",
                                                                                                    "  F c|X|1|2021|2",
                                                                                                    "  F d|X|1|2020|3",
                                                                                                    "  F e|X|1|2020|2"}
                                                                                     << QList<int>{0, 0, 0, 0, 4};
    // Only the name matches subjects. Equal abbreviation, semester, year and interval do not make
    // it a change.
    QTest::newRow("a renamed subject is one taken and one added")
        << QStringList{"P A", "  F Analysis|AN|1|2020|2"} << QStringList{"P A", "  F Analysis I|AN|1|2020|2"}
        << QList<int>{0, 0, 1, 1, 0};
    QTest::newRow("subjects are matched within their professor only")
        << QStringList{"P A", "  F Logik|L|1|2020|2", "P B"} << QStringList{"P A", "P B", "  F Logik|L|1|2020|2"}
        << QList<int>{0, 0, 1, 1, 0};
    // Subject a of the first Weber goes from interval 2 to 4, the second Weber is equal, and the
    // third has no partner left and counts as added.
    QTest::newRow("professors of one name: the first with the first, the second with the second")
        << QStringList{"P Weber", "  F a|A|1|2020|2", "P Weber", "  F b|B|1|2020|2"}
        << QStringList{"P Weber", "  F a|A|1|2020|4", "P Weber", "  F b|B|1|2020|2", "P Weber"}
        << QList<int>{1, 0, 0, 0, 1};
    // The first Weber finds the first, so the second is the one left over, and b goes with it.
    QTest::newRow("the second of two professors of one name taken, with its subject")
        << QStringList{"P Weber", "  F a|A|1|2020|2", "P Weber", "  F b|B|1|2020|2"}
        << QStringList{"P Weber", "  F a|A|1|2020|2"} << QList<int>{0, 1, 0, 1, 0};
    // Equal names pair up in order here as well. Were the remaining a paired with the second old
    // one, a changed subject would be counted too.
    QTest::newRow("a subject twice: the second one taken")
        << QStringList{"P A", "  F a|A|1|2020|2", "  F a|A|2|2021|2"} << QStringList{"P A", "  F a|A|1|2020|2"}
        << QList<int>{0, 0, 0, 1, 0};
    // The counts that are not zero are all different (2, 3 and 4), so mixing up two of them shows.
    // Subjects a to d change their semester, e to g go, and B and C come without subjects.
    QTest::newRow("two professors added, three subjects taken, four changed")
        << QStringList{"P A",
                       "  F a|A|1|2020|2",
                       "  F b|B|1|2020|2",
                       "  F c|C|1|2020|2",
                       "  F d|D|1|2020|2",
                       "  F e|E|1|2020|2",
                       "  F f|F|1|2020|2",
                       "  F g|G|1|2020|2"}
        << QStringList{"P A", "  F a|A|2|2020|2", "  F b|B|2|2020|2", "  F c|C|2|2020|2", "  F d|D|2|2020|2", "P B",
                       "P C"}
        << QList<int>{2, 0, 0, 3, 4};
}

// Both plans stay as they were: the counts are read, nothing is moved.
void TstPlanDiff::countsWhatTheSecondPlanAddsTakesAndChanges()
{
    QFETCH(QStringList, From);
    QFETCH(QStringList, To);
    QFETCH(QList<int>, Counts);
    TModelFixture A, B;
    Build(A, From);
    Build(B, To);
    const QByteArray SnapshotA = A.Snapshot(), SnapshotB = B.Snapshot();
    // Cleared after the snapshots and right before the comparison, so that the check for null
    // below shows whether counting has set a current professor.
    A.CurProf = nullptr;
    B.CurProf = nullptr;
    const TPlanDiff Diff = PlanDiff(A.Profs, B.Profs);
    const QList<int> Got{int(Diff.AddedProfs), int(Diff.RemovedProfs), int(Diff.AddedFaecher), int(Diff.RemovedFaecher),
                         int(Diff.ChangedFaecher)};
    QCOMPARE(Got, Counts);
    // Empty() has to be true exactly when all five counts are zero. Changed subjects alone, as in
    // the row with 0, 0, 0, 0, 4, already make the difference not empty.
    QCOMPARE(Diff.Empty(), Counts == QList<int>({0, 0, 0, 0, 0}));
    QCOMPARE(A.Snapshot(), SnapshotA);
    QCOMPARE(B.Snapshot(), SnapshotB);
    QVERIFY(A.CurProf == nullptr && B.CurProf == nullptr);

    // The other way round, what was added is taken and what was taken is added.
    const TPlanDiff Back = PlanDiff(B.Profs, A.Profs);
    // Taken and added change places in this list, so it can be held against the same Counts: for
    // 3, 0, 3, 0, 0 the way back has three professors and three subjects taken. A changed subject
    // is changed in both directions.
    QCOMPARE((QList<int>{int(Back.RemovedProfs), int(Back.AddedProfs), int(Back.RemovedFaecher), int(Back.AddedFaecher),
                         int(Back.ChangedFaecher)}),
             Counts);
}

void TstPlanDiff::replacePlanGivesTheNewPlanInItsOrder_data()
{
    QTest::addColumn<QStringList>("Before");
    QTest::addColumn<QStringList>("After");
    QTest::newRow("fewer professors") << Plan << QStringList{"P Albrecht", "  F Chemie|CH|1|2030|1"};
    QTest::newRow("more professors") << QStringList{"P Albrecht"} << Plan;
    QTest::newRow("to an empty plan") << Plan << QStringList{};
    QTest::newRow("from an empty plan") << QStringList{} << Plan;
    // 150 professors with a subject each, so that the rows below go from 3 records to 150 and from
    // 150 to 3.
    QStringList Many;
    for (int I = 0; I < 150; ++I)
        Many << QStringLiteral("P Prof %1").arg(I) << QStringLiteral("  F Fach %1|F|1|2020|2").arg(I);
    QTest::newRow("past a block of a hundred records and back") << Plan << Many;
    QTest::newRow("back below a block of a hundred records") << Many << Plan;
}

// The array object stays, holding the new plan; the old plan's records are given back (a leak would
// leave blocks live once the model is gone).
void TstPlanDiff::replacePlanGivesTheNewPlanInItsOrder()
{
    QFETCH(QStringList, Before);
    QFETCH(QStringList, After);
    // Declared outside the braces, so that the model and New are gone when the live blocks are
    // counted, while the allocator is still there.
    TFailingAllocator Allocator;
    {
        TModelFixture M;
        Build(M, Before);
        const std::vector<TProfValues> New = Values(After);
        ReplacePlan(M.Profs, M.CurProf, M.CurFach, New);
        // Describe compares the lines and their order, PlanValues the values themselves. After
        // must therefore be written just as Describe writes it.
        QCOMPARE(M.Describe(), After);
        QCOMPARE(PlanValues(M.Profs, M.CurFach), New);
    }
    QCOMPARE(TFailingAllocator::LiveBlocks(), std::size_t(0));
}

// Whatever allocation fails, the plan is the old one, whole, and nothing made for the new one is left.
void TstPlanDiff::replacePlanIsAllOrNothingWhenMemoryRunsOut()
{
    TFailingAllocator Allocator;
    {
        TModelFixture M;
        QStringList Old;
        // A hundred professors fill their block: the new plan's needs a larger one.
        for (int I = 0; I < 97; ++I)
            Old << QStringLiteral("P Alt %1").arg(I);
        // The 97 above and the three of Plan make the hundred.
        Old << Plan;
        Build(M, Old);
        // And more than a hundred new ones before them: the block grows twice, and a failure at the second
        // growth finds slots already taken.
        QStringList NewLines = Plan;
        // These 101 and the three of Plan are 104 professors. With the old hundred behind them the
        // new plan has 204, past one hundred and past two hundred.
        for (int I = 0; I < 101; ++I)
            NewLines << QStringLiteral("P Neu %1").arg(I) << "  F Kunst|KU|1|2030|2";
        // Built before the live blocks are counted, so that its own memory is not taken for
        // something the replacement left behind.
        const std::vector<TProfValues> New = Values(NewLines + Old);
        const std::size_t LiveBefore = TFailingAllocator::LiveBlocks();
        // Both halves are needed: the text shows that the old plan is whole, and the block count
        // that nothing of the new one remains. Comparing with LiveBefore rather than zero allows
        // for what the old plan itself holds.
        const auto LeftAsItWas = [&](int) {
            return M.Describe() == Old && TFailingAllocator::LiveBlocks() == LiveBefore;
        };
        const int Failures = FailEveryAllocation([&] { ReplacePlan(M.Profs, M.CurProf, M.CurFach, New); }, LeftAsItWas);
        // With no failure at all, the check for the old plan would never have been put to the
        // test.
        QVERIFY(Failures > 0);
        // Once the failures are over the replacement has to go through, on the same model that
        // survived them: the 104 new professors first, then the old hundred.
        QCOMPARE(M.Describe(), NewLines + Old);
    }
    QCOMPARE(TFailingAllocator::LiveBlocks(), std::size_t(0));
}

// The tests need no window, so the program runs without a GUI application.
QTEST_GUILESS_MAIN(TstPlanDiff)
#include "tst_plandiff.moc"
