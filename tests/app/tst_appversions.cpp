// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainUnit.h"
#include "controls/ButtonsXP.h"
#include "datafile/DataFileLock.h"
#include "platform/FileDialogs.h"
#include "tests/support/MainFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SystemHookGuards.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <ctime>
#include <memory>

// The versions kept beside the data file as both faces reach them: "semtaro versionen" and "semtaro
// wiederherstellen NR" run as the real program on versions the test puts in place, and the imports of
// the command line and of the window, which keep the plan they replace.

namespace {

const QByteArray CsvHeader = "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\r\n";

// Monday, 5 January 2026, noon UTC, and the hours before it.
const qint64 T0 = QDateTime(QDate(2026, 1, 5), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();

// A version named as model/Versions.h describes: when, why, on which machine, by which process.
QString VersionName(qint64 Time, const QString &Cause)
{
    return QDateTime::fromSecsSinceEpoch(Time, Qt::UTC).toString(QStringLiteral("yyyyMMdd-HHmmss")) + '_' + Cause +
           QStringLiteral("_rechner_42");
}

// The time of a version as the command shows it: local time, minutes.
QString Shown(qint64 Time)
{
    return QDateTime::fromSecsSinceEpoch(Time).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

const QByteArray Current = DataFileBytes(ThreeProfs());
const QByteArray Newest =
    DataFileBytes({{"A", {{"X", "x", 1, 2020, 2}, {"Y", "y", 2, 2021, 4}}}, {"B", {{"Z", "", 1, 2022, 1}}}});
const QByteArray Damaged = Newest.left(Newest.size() - 2);
const QByteArray Oldest = DataFileBytes({{"Prof. Dr. M\xfcller",
                                          {{"Gr\xf6\xdf"
                                            "e",
                                            "G", 2, 2019, 3}}}});

// The files of the versions folder whose names say Cause.
QStringList VersionsOf(const QString &Folder, const QString &Cause)
{
    return QDir(Folder).entryList({"*_" + Cause + "_*"}, QDir::Files);
}

} // namespace

class TstAppVersions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commands_data();
    void commands();
    void nameKeepsItsMeaningWhateverIsSaved();
    void commandImportKeepsThePlanItReplaces();
    void windowImportKeepsThePlanItReplaces();
};

void TstAppVersions::initTestCase()
{
    // The program runs with the machine's own zone; so does the test's local time.
    qunsetenv("TZ");
    tzset();
}

void TstAppVersions::commands_data()
{
    QTest::addColumn<bool>("WithVersions");
    QTest::addColumn<bool>("Locked");
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<int>("Code");
    QTest::addColumn<QString>("Out");
    QTest::addColumn<QString>("ErrPart");
    // What the data file holds afterwards.
    QTest::addColumn<QByteArray>("After");

    const QString Listing =
        QStringLiteral("1;%1;Import;2;3;%4\n2;%2;Wiederherstellung;;;%5\n"
                       "3;%3;erste Änderung des Tages;1;1;%6\n")
            .arg(Shown(T0), Shown(T0 - 3600), Shown(T0 - 7200), VersionName(T0, "import"),
                 VersionName(T0 - 3600, "wiederherstellung"), VersionName(T0 - 7200, "erste-aenderung"));
    QTest::newRow("versionen: newest first, the damaged one without counts")
        << true << false << QStringList{"versionen"} << 0 << Listing << "Version 2 " << Current;
    QTest::newRow("versionen: none") << false << false << QStringList{"versionen"} << 0 << QString() << QString()
                                     << Current;
    QTest::newRow("versionen takes no number")
        << true << false << QStringList{"versionen", "1"} << 2 << QString() << "Zu viele Angaben" << Current;
    QTest::newRow("wiederherstellen 1: the newest")
        << true << false << QStringList{"wiederherstellen", "1"} << 0
        << QStringLiteral("Version 1 vom %1 ist jetzt der Plan.\n").arg(Shown(T0)) << QString() << Newest;
    QTest::newRow("wiederherstellen 3: the oldest")
        << true << false << QStringList{"wiederherstellen", "3"} << 0
        << QStringLiteral("Version 3 vom %1 ist jetzt der Plan.\n").arg(Shown(T0 - 7200)) << QString() << Oldest;
    QTest::newRow("wiederherstellen NAME: the oldest by its name")
        << true << false << QStringList{"wiederherstellen", VersionName(T0 - 7200, "erste-aenderung")} << 0
        << QStringLiteral("Version 3 vom %1 ist jetzt der Plan.\n").arg(Shown(T0 - 7200)) << QString() << Oldest;
    QTest::newRow("wiederherstellen NAME: damaged, refused")
        << true << false << QStringList{"wiederherstellen", VersionName(T0 - 3600, "wiederherstellung")} << 3
        << QString() << "kann nicht wiederhergestellt" << Current;
    QTest::newRow("wiederherstellen a name no version has")
        << true << false << QStringList{"wiederherstellen", VersionName(T0 - 60, "import")} << 2 << QString()
        << "nennt keine Version" << Current;
    QTest::newRow("wiederherstellen 2: damaged, refused") << true << false << QStringList{"wiederherstellen", "2"} << 3
                                                          << QString() << "kann nicht wiederhergestellt" << Current;
    QTest::newRow("wiederherstellen 4: no such version")
        << true << false << QStringList{"wiederherstellen", "4"} << 2 << QString() << "von 1 bis 3" << Current;
    QTest::newRow("wiederherstellen 0") << true << false << QStringList{"wiederherstellen", "0"} << 2 << QString()
                                        << "nennt keine Version" << Current;
    QTest::newRow("wiederherstellen eins") << true << false << QStringList{"wiederherstellen", "eins"} << 2 << QString()
                                           << "nennt keine Version" << Current;
    QTest::newRow("wiederherstellen without versions")
        << false << false << QStringList{"wiederherstellen", "1"} << 2 << QString() << "es gibt keine" << Current;
    QTest::newRow("wiederherstellen while the window runs")
        << true << true << QStringList{"wiederherstellen", "1"} << 1 << QString() << "läuft bereits" << Current;
    QTest::newRow("versionen while the window runs")
        << true << true << QStringList{"versionen"} << 1 << QString() << "läuft bereits" << Current;
}

void TstAppVersions::commands()
{
    QFETCH(bool, WithVersions);
    QFETCH(bool, Locked);
    QFETCH(QStringList, Arguments);
    QFETCH(int, Code);
    QFETCH(QString, Out);
    QFETCH(QString, ErrPart);
    QFETCH(QByteArray, After);
    QTemporaryDir Dir;
    const QString Data = Dir.filePath("options.dat");
    const QString Folder = Data + ".versionen/";
    QVERIFY(WriteAllBytes(Data, Current));
    if (WithVersions) {
        QVERIFY(QDir().mkpath(Folder));
        QVERIFY(WriteAllBytes(Folder + VersionName(T0, "import"), Newest));
        QVERIFY(WriteAllBytes(Folder + VersionName(T0 - 3600, "wiederherstellung"), Damaged));
        QVERIFY(WriteAllBytes(Folder + VersionName(T0 - 7200, "erste-aenderung"), Oldest));
    }
    std::unique_ptr<TDataFileLock> Lock;
    if (Locked)
        Lock = std::make_unique<TDataFileLock>(TDataFilePath::InFolder((Dir.path() + '/').toStdString()));
    const QStringList Before = QDir(Folder).entryList(QDir::Files);

    const TProgramRun Run = RunSemtaro(QStringList{"--datei", Data} + Arguments, Dir.path());
    QVERIFY2(Run.Code == Code, qPrintable(Describe(Run)));
    QCOMPARE(Run.Out, Out);
    QVERIFY2(ErrPart.isEmpty() ? Run.Err.isEmpty() : Run.Err.contains(ErrPart), qPrintable(Describe(Run)));
    QCOMPARE(ReadAllBytes(Data), After);

    // A restore keeps the plan it replaced, byte for byte; nothing else adds a version.
    QStringList Added = QDir(Folder).entryList(QDir::Files);
    for (const QString &Name : Before)
        Added.removeOne(Name);
    if (After == Current) {
        QCOMPARE(Added, QStringList{});
        return;
    }
    QCOMPARE(Added.size(), 1);
    QVERIFY2(Added[0].contains("_wiederherstellung_"), qPrintable(Added[0]));
    QCOMPARE(ReadAllBytes(Folder + Added[0]), Current);
}

// A restore keeps the plan it replaces as the newest version, so every number moves by one; a name
// still names the version it named, and a script that read "versionen" before gets that version.
void TstAppVersions::nameKeepsItsMeaningWhateverIsSaved()
{
    // Versions of the last hours: kept by every rule of thinning, whatever the restore keeps beside them.
    const qint64 Now = QDateTime::currentSecsSinceEpoch() / 60 * 60;
    const qint64 Newer = Now - 5 * 3600, Older = Now - 7 * 3600;
    QTemporaryDir Dir;
    const QString Data = Dir.filePath("options.dat");
    const QString Folder = Data + ".versionen/";
    QVERIFY(WriteAllBytes(Data, Current) && QDir().mkpath(Folder));
    QVERIFY(WriteAllBytes(Folder + VersionName(Newer, "import"), Newest));
    QVERIFY(WriteAllBytes(Folder + VersionName(Older, "erste-aenderung"), Oldest));
    const QString OldestName = VersionName(Older, "erste-aenderung");
    const TProgramRun Before = RunSemtaro({"--datei", Data, "versionen"}, Dir.path());
    QVERIFY2(Before.Code == 0 && Before.Out.contains("\n2;" + Shown(Older)), qPrintable(Describe(Before)));
    QVERIFY(Before.Out.contains(";" + OldestName + "\n"));

    const TProgramRun First = RunSemtaro({"--datei", Data, "wiederherstellen", "1"}, Dir.path());
    QVERIFY2(First.Code == 0, qPrintable(Describe(First)));
    const TProgramRun After = RunSemtaro({"--datei", Data, "versionen"}, Dir.path());
    QVERIFY2(After.Out.contains("\n3;" + Shown(Older)), qPrintable(Describe(After)));

    const TProgramRun ByName = RunSemtaro({"--datei", Data, "wiederherstellen", OldestName}, Dir.path());
    QVERIFY2(ByName.Code == 0, qPrintable(Describe(ByName)));
    QCOMPARE(ByName.Out, QStringLiteral("Version 3 vom %1 ist jetzt der Plan.\n").arg(Shown(Older)));
    QCOMPARE(ReadAllBytes(Data), Oldest);
}

// "semtaro import" keeps the plan it replaces; "versionen" then lists it.
void TstAppVersions::commandImportKeepsThePlanItReplaces()
{
    QTemporaryDir Dir;
    const QString Data = Dir.filePath("options.dat");
    QVERIFY(WriteAllBytes(Data, Current));
    QVERIFY(WriteAllBytes(Dir.filePath("plan.csv"), CsvHeader + "Neu;Chemie;CH;SS;2031;2\r\n"));
    const TProgramRun Import = RunSemtaro({"--datei", Data, "import", Dir.filePath("plan.csv")}, Dir.path());
    QVERIFY2(Import.Code == 0, qPrintable(Describe(Import)));
    QVERIFY(ReadAllBytes(Data) != Current);

    const QStringList Kept = VersionsOf(Data + ".versionen", "import");
    QCOMPARE(Kept.size(), 1);
    QCOMPARE(ReadAllBytes(Data + ".versionen/" + Kept[0]), Current);
    const TProgramRun List = RunSemtaro({"--datei", Data, "versionen"}, Dir.path());
    QVERIFY2(List.Code == 0, qPrintable(Describe(List)));
    QVERIFY2(QRegularExpression("^1;\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d;Import;3;3;" +
                                QRegularExpression::escape(Kept[0]) + "\n$")
                 .match(List.Out)
                 .hasMatch(),
             qPrintable(Describe(List)));
}

// The window's import keeps the plan it replaces whatever the day kept already; a plain change on the
// same day keeps none.
void TstAppVersions::windowImportKeepsThePlanItReplaces()
{
    TMainFixture F;
    const TTimeGuard Clock([] { return std::int64_t(T0); });
    QVERIFY(F.WriteData(Current));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    const QString Folder = F.DataPath() + ".versionen/";
    // A change first (a deletion with nothing selected saves all the same): the day's first version.
    F.Answer = platform::idYes;
    const QString Plan = F.Dir.filePath("plan.csv");
    QVERIFY(WriteAllBytes(Plan, CsvHeader + "Neu;Chemie;CH;SS;2031;2\r\n"));
    const TFileDialogGuard Dialog{
        [Plan](platform::TFileDialogKind, const QString &, const QString &, const QString &Filter) {
            return platform::TFileChoice{Plan, Filter};
        }};
    Form->DelBtn->click();
    QCOMPARE(VersionsOf(Folder, "erste-aenderung").size(), 1);
    const QByteArray BeforeImport = F.ReadData();

    Form->ImportBtn->click();
    QVERIFY2(F.Errors.isEmpty(), qPrintable(F.Errors.join('\n')));
    const QStringList Imports = VersionsOf(Folder, "import");
    QCOMPARE(Imports.size(), 1);
    QCOMPARE(ReadAllBytes(Folder + Imports[0]), BeforeImport);
    QCOMPARE(QDir(Folder).entryList(QDir::Files).size(), 2);
}

QTEST_MAIN(TstAppVersions)
#include "tst_appversions.moc"
