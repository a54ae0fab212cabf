// SPDX-License-Identifier: GPL-3.0-or-later
// The data file session's editing state: what each state allows, and where the window's moments
// (the start, a load that fails, a lost lease, a take-over) lead from each.
#include "datafile/DataFileSession.h"

#include <QList>
#include <QTest>

namespace {

// The moments at which the window moves its session.
enum TMoment
{
    // The enumerators are unscoped, so they convert to int by themselves; that lets them sit in
    // the QList<int> columns of the data tables and be matched again in Run.
    LoadTooBig,
    LoadNotPreserved,
    LoseLease,
    TakeOver,
};

// Sets only the three fields that the tests read back; whatever else a TFileProblem holds keeps
// its default.
TFileProblem TooBigAt(const std::string &Path, std::uint64_t Limit)
{
    TFileProblem Problem;
    Problem.Kind = TFileProblem::TooBig;
    Problem.Path = Path;
    Problem.Limit = Limit;
    return Problem;
}

// Applies the moments strictly in list order, which matters because several rows differ only in
// order. The switch is over an int and has no default, so a new moment without a case here would
// be skipped silently and its rows would test a shorter path.
void Run(TDataFileSession &Session, const QList<int> &Moments)
{
    for (int Moment : Moments) {
        switch (Moment) {
        case LoadTooBig:
            // The tables compare states, not the problem, so one fixed path and limit serve every
            // row; tooBigKeepsTheLatestProblem checks the values themselves.
            Session.LoadedTooBig(TooBigAt("/data/options.dat", 4096));
            break;
        case LoadNotPreserved:
            Session.LoadedNotPreserved();
            break;
        case LoseLease:
            // The returned bool is dropped here; leaseLossIsToldOnce is the test that checks it.
            Session.LoseLease();
            break;
        case TakeOver:
            Session.TakeOver();
            break;
        }
    }
}

} // namespace

class TstDataFileSession : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test and pairs it with its table by the _data suffix, so
    // a test and its table must be renamed together.
    void states_data();
    void states();
    void leaseLossIsToldOnce();
    void tooBigKeepsTheLatestProblem();
    void unsavedOutlastsEveryState_data();
    void unsavedOutlastsEveryState();
};

void TstDataFileSession::states_data()
{
    // Each row streams its values in the order of these columns, and states() fetches them by
    // these exact names and types.
    QTest::addColumn<bool>("LookingOnly");
    QTest::addColumn<QList<int>>("Moments");
    QTest::addColumn<int>("Editing");
    QTest::addColumn<bool>("MayChangePlan");
    QTest::addColumn<bool>("MayWrite");
    QTest::addColumn<bool>("LooksOnly");
    // The Editing column holds an int, and Qt Test insists that a streamed value has its column's
    // type, so each expected state is converted first.
    const auto E = [](TEditing State) { return int(State); };

    QTest::newRow("editing from the start") << false << QList<int>{} << E(TEditing::Editing) << true << true << false;
    QTest::newRow("look-only from the start")
        << true << QList<int>{} << E(TEditing::LookOnly) << false << false << true;
    QTest::newRow("too big at load") << false << QList<int>{LoadTooBig} << E(TEditing::TooBig) << false << false
                                     << false;
    // This is the state that separates the two permissions: the plan may still be changed, but the
    // file may not be written.
    QTest::newRow("not preserved at load")
        << false << QList<int>{LoadNotPreserved} << E(TEditing::NotPreserved) << true << false << false;
    // Together with the next row this shows that the order of the two findings does not matter:
    // TooBig wins whether it comes second or first.
    QTest::newRow("too big outweighs not preserved")
        << false << QList<int>{LoadNotPreserved, LoadTooBig} << E(TEditing::TooBig) << false << false << false;
    QTest::newRow("not preserved after too big stays too big")
        << false << QList<int>{LoadTooBig, LoadNotPreserved} << E(TEditing::TooBig) << false << false << false;
    QTest::newRow("look-only reads nothing too big")
        << true << QList<int>{LoadTooBig} << E(TEditing::LookOnly) << false << false << true;
    QTest::newRow("look-only reads nothing not preserved")
        << true << QList<int>{LoadNotPreserved} << E(TEditing::LookOnly) << false << false << true;
    QTest::newRow("lease lost while editing")
        << false << QList<int>{LoseLease} << E(TEditing::LeaseLost) << false << false << true;
    // A lost lease replaces what the load found, and LooksOnly turns from false to true: TooBig
    // refuses changes without counting as looking only.
    QTest::newRow("lease lost on a file too big")
        << false << QList<int>{LoadTooBig, LoseLease} << E(TEditing::LeaseLost) << false << false << true;
    QTest::newRow("lease lost on a file not preserved")
        << false << QList<int>{LoadNotPreserved, LoseLease} << E(TEditing::LeaseLost) << false << false << true;
    QTest::newRow("a load after the lost lease changes nothing")
        << false << QList<int>{LoseLease, LoadTooBig, LoadNotPreserved} << E(TEditing::LeaseLost) << false << false
        << true;
    QTest::newRow("take-over after a lost lease edits")
        << false << QList<int>{LoseLease, TakeOver} << E(TEditing::Editing) << true << true << false;
    QTest::newRow("take-over from look-only edits")
        << true << QList<int>{TakeOver} << E(TEditing::Editing) << true << true << false;
    QTest::newRow("take-over forgets the file too big")
        << false << QList<int>{LoadTooBig, LoseLease, TakeOver} << E(TEditing::Editing) << true << true << false;
    QTest::newRow("take-over forgets the file not preserved")
        << false << QList<int>{LoadNotPreserved, LoseLease, TakeOver} << E(TEditing::Editing) << true << true << false;
    // The same load leaves a look-only session untouched; here TakeOver has first moved it to
    // Editing, so LoadTooBig takes effect and the session ends in TooBig.
    QTest::newRow("the load after a take-over finds it too big")
        << true << QList<int>{TakeOver, LoadTooBig} << E(TEditing::TooBig) << false << false << false;
    QTest::newRow("lease lost again after a take-over")
        << false << QList<int>{LoseLease, TakeOver, LoseLease} << E(TEditing::LeaseLost) << false << false << true;
}

void TstDataFileSession::states()
{
    QFETCH(bool, LookingOnly);
    QFETCH(QList<int>, Moments);
    QFETCH(int, Editing);
    QFETCH(bool, MayChangePlan);
    QFETCH(bool, MayWrite);
    QFETCH(bool, LooksOnly);

    TDataFileSession Session(LookingOnly);
    Run(Session, Moments);
    QCOMPARE(int(Session.Editing()), Editing);
    QCOMPARE(Session.MayChangePlan(), MayChangePlan);
    QCOMPARE(Session.MayWrite(), MayWrite);
    QCOMPARE(Session.LooksOnly(), LooksOnly);
    // No moment in the table may mark a change as unsaved by itself.
    QVERIFY(!Session.Unsaved());
}

// The window tells the user of a lost lease when the session says it is new: once per lock held.
void TstDataFileSession::leaseLossIsToldOnce()
{
    TDataFileSession Session(false);
    QVERIFY(Session.LoseLease());
    QVERIFY(!Session.LoseLease());
    // Taking over starts a new count: the calls to LoseLease return true, false, then true and
    // false again.
    Session.TakeOver();
    QVERIFY(Session.LoseLease());
    QVERIFY(!Session.LoseLease());

    // A session that only looks has its first loss reported as new too.
    TDataFileSession Looking(true);
    QVERIFY(Looking.LoseLease());
    QVERIFY(!Looking.LoseLease());
}

// Every command refuses with the problem the load found, the latest one when the file was read again.
void TstDataFileSession::tooBigKeepsTheLatestProblem()
{
    TDataFileSession Session(false);
    Session.LoadedTooBig(TooBigAt("/data/options.dat", 4096));
    QCOMPARE(Session.TooBigProblem().Kind, TFileProblem::TooBig);
    QCOMPARE(Session.TooBigProblem().Path, std::string("/data/options.dat"));
    QCOMPARE(Session.TooBigProblem().Limit, std::uint64_t(4096));
    // A later NotPreserved finding must not wipe the stored problem: the limit is still 4096
    // afterwards.
    Session.LoadedNotPreserved();
    QCOMPARE(Session.TooBigProblem().Limit, std::uint64_t(4096));
    // A second TooBig replaces the first although the state stays the same, so the limit goes from
    // 4096 to 2048.
    Session.LoadedTooBig(TooBigAt("/data/options.dat", 2048));
    QCOMPARE(Session.TooBigProblem().Limit, std::uint64_t(2048));

    Session.LoseLease();
    Session.TakeOver();
    // After the take-over the problem is back to kind Plain with an empty path, so nothing of the
    // earlier load can be reported.
    QCOMPARE(Session.TooBigProblem().Kind, TFileProblem::Plain);
    QVERIFY(Session.TooBigProblem().Path.empty());
}

void TstDataFileSession::unsavedOutlastsEveryState_data()
{
    QTest::addColumn<bool>("LookingOnly");
    QTest::addColumn<QList<int>>("Moments");
    QTest::addColumn<int>("Editing");

    QTest::newRow("editing") << false << QList<int>{} << int(TEditing::Editing);
    QTest::newRow("not preserved") << false << QList<int>{LoadNotPreserved} << int(TEditing::NotPreserved);
    QTest::newRow("lease lost") << false << QList<int>{LoseLease} << int(TEditing::LeaseLost);
    // Starts look-only, so the flag is carried through a change from LookOnly to Editing.
    QTest::newRow("taken over") << true << QList<int>{TakeOver} << int(TEditing::Editing);
}

// A change the file did not take stays unsaved whatever the state becomes, and marking it changes no
// state: the window offers it as a copy after a lost lease, and asks before a take-over reads over it.
void TstDataFileSession::unsavedOutlastsEveryState()
{
    QFETCH(bool, LookingOnly);
    QFETCH(QList<int>, Moments);
    QFETCH(int, Editing);

    TDataFileSession Session(LookingOnly);
    // Set before Run, so that every moment in the row has a chance to clear it.
    Session.SetUnsaved(true);
    Run(Session, Moments);
    QVERIFY(Session.Unsaved());
    QCOMPARE(int(Session.Editing()), Editing);
    // Clearing the flag must leave the state alone just as setting it did, hence the second
    // comparison with the same expected value.
    Session.SetUnsaved(false);
    QVERIFY(!Session.Unsaved());
    QCOMPARE(int(Session.Editing()), Editing);
}

// Builds a main without a GUI application, so the test needs no display. The moc include after it
// is needed because the Q_OBJECT class is defined in this .cpp rather than in a header.
QTEST_GUILESS_MAIN(TstDataFileSession)
#include "tst_datafilesession.moc"
