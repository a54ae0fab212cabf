// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Language.h"
#include "app/MainUnit.h"
#include "app/ProfListModel.h"
#include "controls/ButtonsXP.h"
#include "model/DataFile.h"
#include "model/DataFileFormat.h"
#include "model/ProfModel.h"
#include "model/Versions.h"
#include "platform/ReportView.h"
#include "tests/support/DataFileBytes.h"
#include "tests/support/MainFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WhenModal.h"
#include "ui/VersionenFUnit.h"

#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QSysInfo>

#include <functional>

// The window of earlier versions on versions made by real saves at set times, and a restore as one
// step of the main window's undo, down to the data file's bytes. The tests run with TZ=UTC, so that a
// version's time reads as the clock was set.

namespace {

std::int64_t At(int Year, int Month, int Day, int Hour, int Minute)
{
    return QDateTime(QDate(Year, Month, Day), QTime(Hour, Minute), Qt::UTC).toSecsSinceEpoch();
}

// The plans the data file holds one after the other. A: three professors; B: A and Dr. Weber with one
// subject; C: B without Zeller's Physik; D, the plan of now: C without Müller, Albrecht's subject every
// fifth semester.
QList<TProfBytes> PlanA()
{
    return ThreeProfs();
}
QList<TProfBytes> PlanB()
{
    return PlanA() << TProfBytes{"Dr. Weber", {{"Kunst", "KU", 1, 2030, 2}}};
}
QList<TProfBytes> PlanC()
{
    QList<TProfBytes> C = PlanB();
    C[0].Faecher.removeLast();
    return C;
}
QList<TProfBytes> PlanD()
{
    QList<TProfBytes> D = PlanC();
    D.removeAt(1);
    D[1].Faecher[0].Interval = 5;
    return D;
}

QStringList Names(const QList<TProfBytes> &Plan)
{
    QStringList Names;
    for (const TProfBytes &Prof : Plan)
        Names << QString::fromLatin1(Prof.Name);
    return Names;
}

struct TVersionsFixture : TMainFixture
{
    // The core's time, set by the test.
    std::int64_t Now = At(2026, 12, 1, 8, 0);
    TTimeGuard Clock{[this] { return Now; }};

    std::string Path() const { return DataPath().toStdString(); }

    // Saves Plan over the data file at Time, as the program's saves do: the file it replaces is kept
    // when Cause asks for it. False when the save failed.
    [[nodiscard]] bool SaveAt(std::int64_t Time, const QList<TProfBytes> &Plan, TSaveCause Cause)
    {
        Now = Time;
        TProfModel Model;
        const QByteArray Bytes = DataFileBytes(Plan);
        try {
            DecodeProfs(std::string_view(Bytes.constData(), std::size_t(Bytes.size())), Model.Profs, Model.CurFach);
            TDataFileState State;
            SaveDataFileAt(Path(), State, Model.Profs, Model.CurProf, Model.CurFach, Cause);
        } catch (const std::exception &) {
            return false;
        }
        return ReadData() == Bytes;
    }

    // A from the start; then B by an import on 15 December, C by the first change of the 16th, D by
    // a restore on the same day: versions of A, B and C, the newest first. The main window loads D.
    [[nodiscard]] bool MakeThreeVersions()
    {
        return WriteData(DataFileBytes(PlanA())) && SaveAt(At(2026, 12, 15, 14, 2), PlanB(), TSaveCause::Import) &&
               SaveAt(At(2026, 12, 16, 9, 30), PlanC(), TSaveCause::Change) &&
               SaveAt(At(2026, 12, 16, 17, 45), PlanD(), TSaveCause::Restore) && ListVersions(Path()).size() == 3;
    }

    // The version files, oldest first (their names begin with the time).
    QStringList VersionFiles() const
    {
        const QDir Folder(QString::fromStdString(VersionFolder(Path())));
        QStringList Files;
        for (const QString &Name : Folder.entryList(QDir::Files, QDir::Name))
            Files << Folder.filePath(Name);
        return Files;
    }

    // Opens the window through the main window's button; While runs while it is shown, then the
    // window is closed by Escape unless While ended it. False when the window never came.
    [[nodiscard]] bool WithWindow(const std::function<void(TVersionenForm *)> &While)
    {
        TVersionenForm *Window = Form->VersionenForm();
        TWhenModal Act(Window, [&] {
            While(Window);
            if (Window->IsModalShowing() && Window->ModalResult() == platform::mrNone)
                QTest::keyClick(Window, Qt::Key_Escape);
        });
        Form->VersionenBtn->click();
        return Act.Ran() && !Act.ActLeftOpen();
    }
};

QStringList Column(const QAbstractItemModel *Model, int Column)
{
    QStringList Texts;
    for (int Row = 0; Row < Model->rowCount(); ++Row)
        Texts << Model->index(Row, Column).data().toString();
    return Texts;
}

QStringList RowTexts(const QAbstractItemModel *Model, int Row)
{
    QStringList Texts;
    for (int Column = 0; Column < Model->columnCount(); ++Column)
        Texts << Model->index(Row, Column).data().toString();
    return Texts;
}

// A key pressed in the main window, which the offscreen platform does not activate again by itself
// once a window over it has gone.
void Press(TMainForm *Form, QKeyCombination Key)
{
    QApplication::setActiveWindow(Form);
    QWidget *Target = QApplication::focusWidget();
    QTest::keyClick(Target && Target->window() == Form ? Target : Form, Key.key(), Key.keyboardModifiers());
}

} // namespace

class TstVersionen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsTheVersionsNewestFirst_data();
    void listsTheVersionsNewestFirst();
    void damagedVersionIsShownAndNotRestored_data();
    void damagedVersionIsShownAndNotRestored();
    void restoreIsOneStepThatUndoTakesBack();
    void answeringNoRestoresNothing();
    void lookOnlyWindowListsButDoesNotRestore();
    void twoHundredVersionsOpenQuickly();
    void differenceInWords_data();
    void differenceInWords();
};

// The program's German plural forms ("1 Fach", "2 Fächer"), as every start installs them.
void TstVersionen::initTestCase()
{
    QVERIFY(InstallProgramTranslation(*qApp, TLanguage::German));
}

void TstVersionen::listsTheVersionsNewestFirst_data()
{
    QTest::addColumn<int>("Row");
    QTest::addColumn<QStringList>("Cells");
    QTest::addColumn<QString>("Difference");
    QTest::addColumn<QStringList>("Professors");
    const QString Host = QSysInfo::machineHostName();
    QTest::newRow("C, kept by a restore: Müller back, one subject changed")
        << 0 << QStringList{"16.12.2026 17:45", Host, "Wiederherstellung", "4", "3"}
        << QStringLiteral("Gegenüber dem jetzigen Stand: +1 Professor, 1 Fach geändert") << Names(PlanC());
    QTest::newRow("B, kept by the day's first change: Physik back too")
        << 1 << QStringList{"16.12.2026 09:30", Host, "erste Änderung des Tages", "4", "4"}
        << QStringLiteral("Gegenüber dem jetzigen Stand: +1 Professor, +1 Fach, 1 Fach geändert") << Names(PlanB());
    QTest::newRow("A, kept by an import: no Dr. Weber yet")
        << 2 << QStringList{"15.12.2026 14:02", Host, "Import", "3", "3"}
        << QStringLiteral("Gegenüber dem jetzigen Stand: +1 Professor, −1 Professor, +1 Fach, −1 Fach, 1 Fach geändert")
        << Names(PlanA());
}

// Each row says when, where, why and how much; the selected version's professors are listed as the
// main window lists them, and its difference from the plan of now is counted.
void TstVersionen::listsTheVersionsNewestFirst()
{
    QFETCH(int, Row);
    QFETCH(QStringList, Cells);
    QFETCH(QString, Difference);
    QFETCH(QStringList, Professors);
    TVersionsFixture F;
    QVERIFY(F.MakeThreeVersions());
    F.Create();
    const QByteArray Before = F.ReadData();
    QStringList Got, Times, Shown, Headers;
    QString Said;
    int FirstSelected = -2;
    bool Enabled = false;
    QVERIFY(F.WithWindow([&](TVersionenForm *W) {
        const QAbstractItemModel *List = W->VersionList->model();
        Times = Column(List, 0);
        FirstSelected = W->SelectedRow();
        W->SelectVersion(Row);
        Got = RowTexts(List, Row);
        Said = W->DiffLabel->text();
        Shown = Column(W->ProfView->model(), 0);
        for (int C = 0; C < W->ProfView->model()->columnCount(); ++C)
            Headers << W->ProfView->model()->headerData(C, Qt::Horizontal).toString();
        Enabled = W->RestoreBtn->isEnabled();
    }));
    QCOMPARE(Times, (QStringList{"16.12.2026 17:45", "16.12.2026 09:30", "15.12.2026 14:02"}));
    QCOMPARE(FirstSelected, 0);
    QCOMPARE(Got, Cells);
    QCOMPARE(Said, Difference);
    QCOMPARE(Shown, Professors);
    QCOMPARE(Headers, (QStringList{"Professor", "Fächer"}));
    QVERIFY(Enabled);
    // Looking changes nothing.
    QCOMPARE(F.ReadData(), Before);
    QCOMPARE(ListVersions(F.Path()).size(), std::size_t(3));
}

void TstVersionen::damagedVersionIsShownAndNotRestored_data()
{
    QTest::addColumn<QByteArray>("Bytes");
    const QByteArray A = DataFileBytes(PlanA());
    QTest::newRow("cut short") << A.left(A.size() - 7);
    QTest::newRow("more professors than memory holds") << Le32(0x7fffffff) + A.mid(4);
    QTest::newRow("a negative name length") << Le32(1) + Le32(-5) + QByteArray("Weber");
}

// A version that does not load says so in the list and below it, shows no professors, and its
// "Wiederherstellen" is off: not even its click asks or changes anything.
void TstVersionen::damagedVersionIsShownAndNotRestored()
{
    QFETCH(QByteArray, Bytes);
    TVersionsFixture F;
    QVERIFY(F.MakeThreeVersions());
    // The oldest version, A.
    QVERIFY(WriteAllBytes(F.VersionFiles().first(), Bytes));
    F.Create();
    const QByteArray Before = F.ReadData();
    QString Cell, Said;
    int Professors = -1;
    bool Enabled = true, Closed = false;
    QVERIFY(F.WithWindow([&](TVersionenForm *W) {
        Cell = W->VersionList->model()->index(2, 3).data().toString();
        W->SelectVersion(2);
        Said = W->DiffLabel->text();
        Professors = W->ProfView->model()->rowCount();
        Enabled = W->RestoreBtn->isEnabled();
        F.Answer = platform::idYes;
        W->RestoreBtnClick();
        Closed = !W->IsModalShowing() || W->ModalResult() != platform::mrNone;
    }));
    QCOMPARE(Cell, QStringLiteral("nicht lesbar"));
    // The reason follows.
    const QString Prefix =
        QStringLiteral("Dieser Stand lässt sich nicht laden und kann nicht wiederhergestellt werden: ");
    QVERIFY2(Said.startsWith(Prefix) && Said.size() > Prefix.size() + 3, qPrintable(Said));
    QCOMPARE(Professors, 0);
    QVERIFY(!Enabled);
    QVERIFY(!Closed);
    QVERIFY(F.Questions.isEmpty());
    QCOMPARE(F.ReadData(), Before);
    QCOMPARE(F.Form->Profs->Count(), std::uint32_t(PlanD().size()));
}

// "Wiederherstellen" asks, naming the version's time, and makes the version the plan, byte for byte;
// the plan it replaced is kept as a version first. Ctrl+Z gives that plan back to the byte, Ctrl+Y
// the version again, and a second Ctrl+Z has nothing more to take back.
void TstVersionen::restoreIsOneStepThatUndoTakesBack()
{
    TVersionsFixture F;
    QVERIFY(F.MakeThreeVersions());
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    const QByteArray Now = F.ReadData();
    QCOMPARE(Now, DataFileBytes(PlanD()));
    F.Now = At(2026, 12, 17, 10, 0);
    F.Answers << platform::idYes;
    QVERIFY(F.WithWindow([&](TVersionenForm *W) {
        W->SelectVersion(2);
        W->RestoreBtn->click();
    }));
    QCOMPARE(F.Questions, QStringList{"Wiederherstellen|Den Stand vom 15.12.2026 14:02 wiederherstellen? Der jetzige "
                                      "Stand bleibt als Version erhalten."});
    QCOMPARE(F.ReadData(), DataFileBytes(PlanA()));
    QCOMPARE(F.Captions(0), Names(PlanA()));
    QVERIFY(F.Errors.isEmpty());

    const std::vector<TVersionInfo> Kept = ListVersions(F.Path());
    QCOMPARE(Kept.size(), std::size_t(4));
    QCOMPARE(Kept.front().Cause, TVersionCause::Restore);
    QCOMPARE(Kept.front().Time, F.Now);
    QCOMPARE(ReadAllBytes(QString::fromStdString(Kept.front().Path)), Now);

    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    QCOMPARE(F.ReadData(), Now);
    QCOMPARE(F.Captions(0), Names(PlanD()));
    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Y));
    QCOMPARE(F.ReadData(), DataFileBytes(PlanA()));
    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    QCOMPARE(F.ReadData(), Now);
    QVERIFY(F.Errors.isEmpty());
}

// "Nein" leaves the window open and everything as it was; Escape then closes it.
void TstVersionen::answeringNoRestoresNothing()
{
    TVersionsFixture F;
    QVERIFY(F.MakeThreeVersions());
    F.Create();
    const QByteArray Now = F.ReadData();
    F.Answers << platform::idNo;
    bool StillOpen = false;
    QVERIFY(F.WithWindow([&](TVersionenForm *W) {
        W->SelectVersion(1);
        W->RestoreBtn->click();
        StillOpen = W->IsModalShowing() && W->ModalResult() == platform::mrNone;
    }));
    QCOMPARE(F.Questions.size(), 1);
    QVERIFY(F.Questions.first().contains(QStringLiteral("Den Stand vom 16.12.2026 09:30 wiederherstellen?")));
    QVERIFY(StillOpen);
    QCOMPARE(F.ReadData(), Now);
    QCOMPARE(ListVersions(F.Path()).size(), std::size_t(3));
    QCOMPARE(F.Form->Profs->Count(), std::uint32_t(PlanD().size()));
}

// While the plan may only be looked at, the versions are listed and shown, but none is restored.
void TstVersionen::lookOnlyWindowListsButDoesNotRestore()
{
    TVersionsFixture F;
    QVERIFY(F.MakeThreeVersions());
    TProfModel Plan;
    TProfListModel List;
    TVersionenForm Window(&List, [&List](const TDynaArray *Profs) { List.Reset(Profs); });
    Window.SetMayRestore(false);
    int Rows = 0, Professors = 0;
    bool Enabled = true;
    TWhenModal Act(&Window, [&] {
        Rows = Window.VersionList->model()->rowCount();
        Window.SelectVersion(1);
        Professors = List.rowCount();
        Enabled = Window.RestoreBtn->isEnabled();
        F.Answer = platform::idYes;
        Window.RestoreBtnClick();
        QTest::keyClick(&Window, Qt::Key_Escape);
    });
    QCOMPARE(Window.ShowVersions(F.Path(), Plan.Profs), int(platform::mrCancel));
    QVERIFY(Act.Ran() && !Act.ActLeftOpen());
    QCOMPARE(Rows, 3);
    QCOMPARE(Professors, int(PlanB().size()));
    QVERIFY(!Enabled);
    QVERIFY(F.Questions.isEmpty());
    // And allowed again, the same version may be chosen.
    Window.SetMayRestore(true);
    QVERIFY(Window.RestoreBtn->isEnabled());
}

// 200 versions of a plan of 300 professors: the list opens within 0.3 s, since only the selected
// version is loaded.
void TstVersionen::twoHundredVersionsOpenQuickly()
{
    TVersionsFixture F;
    QList<TProfBytes> Large;
    for (int P = 0; P < 300; ++P) {
        TProfBytes Prof{QByteArray("Prof. Dr. Nummer ") + QByteArray::number(P), {}};
        for (int S = 0; S < 6; ++S)
            Prof.Faecher << TFachBytes{QByteArray("Fach ") + QByteArray::number(S), "F", 1 + S % 2, 2020 + S, 2};
        Large << Prof;
    }
    QVERIFY(F.WriteData(DataFileBytes(Large)));
    for (int I = 0; I < 200; ++I) {
        F.Now = At(2026, 12, 1, 8, 0) + std::int64_t(I) * 3600;
        QVERIFY(!KeepVersionBeforeSave(F.Path(), TSaveCause::Import).empty());
    }
    QCOMPARE(ListVersions(F.Path()).size(), std::size_t(200));
    F.Create();
    QElapsedTimer Clock;
    qint64 Elapsed = -1;
    int Rows = 0;
    QString Said;
    TVersionenForm *Window = F.Form->VersionenForm();
    TWhenModal Act(Window, [&] {
        Elapsed = Clock.elapsed();
        Rows = Window->VersionList->model()->rowCount();
        Said = Window->DiffLabel->text();
        QTest::keyClick(Window, Qt::Key_Escape);
    });
    Clock.start();
    F.Form->VersionenBtn->click();
    QVERIFY(Act.Ran());
    QCOMPARE(Rows, 200);
    QCOMPARE(Said, QStringLiteral("Gegenüber dem jetzigen Stand: keine Unterschiede"));
    qInfo("200 versions listed in %lld ms", Elapsed);
    QVERIFY2(Elapsed < 300, qPrintable(QString::number(Elapsed)));
}

void TstVersionen::differenceInWords_data()
{
    QTest::addColumn<QList<int>>("Counts");
    QTest::addColumn<QString>("Text");
    QTest::newRow("none") << QList<int>{0, 0, 0, 0, 0} << "keine Unterschiede";
    QTest::newRow("as the department writes it")
        << QList<int>{2, 0, 0, 3, 4} << "+2 Professoren, −3 Fächer, 4 Fächer geändert";
    QTest::newRow("one of each, singular")
        << QList<int>{1, 1, 1, 1, 1} << "+1 Professor, −1 Professor, +1 Fach, −1 Fach, 1 Fach geändert";
    QTest::newRow("only changes") << QList<int>{0, 0, 0, 0, 12} << "12 Fächer geändert";
}

void TstVersionen::differenceInWords()
{
    QFETCH(QList<int>, Counts);
    QFETCH(QString, Text);
    TPlanDiff Diff;
    Diff.AddedProfs = std::size_t(Counts[0]);
    Diff.RemovedProfs = std::size_t(Counts[1]);
    Diff.AddedFaecher = std::size_t(Counts[2]);
    Diff.RemovedFaecher = std::size_t(Counts[3]);
    Diff.ChangedFaecher = std::size_t(Counts[4]);
    QCOMPARE(PlanDiffText(Diff), Text);
}

QTEST_MAIN(TstVersionen)
#include "tst_versionen.moc"
