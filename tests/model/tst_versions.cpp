// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DataFile.h"
#include "model/Errors.h"
#include "model/Versions.h"
#include "platform/ErrorText.h"
#include "tests/support/DataFileBytes.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/SmallTmpfs.h"
#include "tests/support/SystemHookGuards.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>

// The versions a save keeps beside the data file and the thinning of old ones, on real files, with the
// time set by the test: which day it is decides the day's first version, and how old a version is
// decides whether it stays.

namespace {

constexpr qint64 Minute = 60;
constexpr qint64 Hour = 60 * Minute;
constexpr qint64 Day = 24 * Hour;

qint64 Utc(int Year, int Month, int DayOfMonth, int H = 12, int M = 0)
{
    return QDateTime(QDate(Year, Month, DayOfMonth), QTime(H, M), Qt::UTC).toSecsSinceEpoch();
}

// A Monday, at noon UTC.
const qint64 T0 = Utc(2026, 1, 5);

// The zone the test's local time is in, for as long as the guard lives.
class TZoneGuard
{
public:
    explicit TZoneGuard(const QByteArray &Zone) : Previous(qgetenv("TZ")), Had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", Zone);
        tzset();
    }
    ~TZoneGuard()
    {
        if (Had)
            qputenv("TZ", Previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    TZoneGuard(const TZoneGuard &) = delete;
    TZoneGuard &operator=(const TZoneGuard &) = delete;

private:
    QByteArray Previous;
    bool Had;
};

// A version the test puts into the folder itself, named as the header of model/Versions.h describes,
// holding Size bytes (in data files of the first plan's size when Plans is set).
struct TFixtureVersion
{
    qint64 Time;
    double Plans;
};

// One save of a row: when, why, and how many professors the plan then has.
struct TSave
{
    qint64 Time;
    TSaveCause Cause;
    int Profs;
};

struct TKept
{
    qint64 Time;
    TVersionCause Cause;
    bool operator==(const TKept &) const = default;
};

QString Describe(const QList<TKept> &List)
{
    QStringList Lines;
    for (const TKept &K : List)
        Lines << QDateTime::fromSecsSinceEpoch(K.Time, Qt::UTC).toString(Qt::ISODate) + ' ' + VersionCauseText(K.Cause);
    return Lines.join('\n');
}

QString FixtureName(qint64 Time, int Number)
{
    return QDateTime::fromSecsSinceEpoch(Time, Qt::UTC).toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral("_import_fixture_%1").arg(Number);
}

// Saves a plan of Profs professors to Path at the time Time.
void SaveAt(const std::string &Path, int Profs, TSaveCause Cause, qint64 Time)
{
    TModelFixture M;
    for (int I = 0; I < Profs; ++I)
        M.AddProf("Prof. " + QByteArray::number(I), {{"Analysis", "AN", 1, 2020, 4}});
    const TTimeGuard Clock([Time] { return std::int64_t(Time); });
    TDataFileState State;
    SaveDataFileAt(Path, State, M.Profs, M.CurProf, M.CurFach, Cause);
}

QList<TKept> Listed(const std::string &Path)
{
    QList<TKept> List;
    for (const TVersionInfo &V : ListVersions(Path))
        List.append({V.Time, V.Cause});
    return List;
}

} // namespace

Q_DECLARE_METATYPE(TFixtureVersion)
Q_DECLARE_METATYPE(TSave)
Q_DECLARE_METATYPE(TKept)

class TstVersions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keepingRules_data();
    void keepingRules();
    void versionIsTheReplacedBytes();
    void listing_data();
    void listing();
    void damagedVersionIsNotLoaded();
    void versionThatCannotBeWrittenStopsTheSave_data();
    void versionThatCannotBeWrittenStopsTheSave();
    void leftoversOfCutShortWrites_data();
    void leftoversOfCutShortWrites();
    void writersInTheSameSecond_data();
    void writersInTheSameSecond();
};

void TstVersions::initTestCase()
{
    qputenv("TZ", "UTC");
    tzset();
}

void TstVersions::keepingRules_data()
{
    QTest::addColumn<QByteArray>("Zone");
    QTest::addColumn<int>("FirstProfs");
    QTest::addColumn<QList<TFixtureVersion>>("Before");
    QTest::addColumn<QList<TSave>>("Saves");
    QTest::addColumn<QList<TKept>>("Expected");

    const auto Imports = [](const QList<qint64> &Times, int Profs = 1) {
        QList<TSave> Saves;
        for (qint64 T : Times)
            Saves.append({T, TSaveCause::Import, Profs});
        return Saves;
    };
    const auto Kept = [](const QList<qint64> &Times, TVersionCause Cause = TVersionCause::Import) {
        QList<TKept> List;
        for (qint64 T : Times)
            List.append({T, Cause});
        return List;
    };
    const TVersionCause First = TVersionCause::FirstChangeOfDay;

    QTest::newRow("the first change of a day keeps one version, later ones none")
        << QByteArray("UTC") << 1 << QList<TFixtureVersion>{}
        << QList<TSave>{{T0, TSaveCause::Change, 2},
                        {T0 + Hour, TSaveCause::Change, 3},
                        {T0 + 9 * Hour, TSaveCause::Change, 4}}
        << Kept({T0}, First);
    QTest::newRow("the next day keeps again") << QByteArray("UTC") << 1 << QList<TFixtureVersion>{}
                                              << QList<TSave>{{T0, TSaveCause::Change, 2},
                                                              {T0 + 3 * Hour, TSaveCause::Change, 3},
                                                              {T0 + Day, TSaveCause::Change, 4}}
                                              << Kept({T0 + Day, T0}, First);
    QTest::newRow("imports and restores keep every time") << QByteArray("UTC") << 1 << QList<TFixtureVersion>{}
                                                          << QList<TSave>{{T0, TSaveCause::Change, 2},
                                                                          {T0 + Minute, TSaveCause::Import, 3},
                                                                          {T0 + 2 * Minute, TSaveCause::Import, 4},
                                                                          {T0 + 3 * Minute, TSaveCause::Restore, 2},
                                                                          {T0 + 4 * Minute, TSaveCause::Change, 5}}
                                                          << QList<TKept>{{T0 + 3 * Minute, TVersionCause::Restore},
                                                                          {T0 + 2 * Minute, TVersionCause::Import},
                                                                          {T0 + Minute, TVersionCause::Import},
                                                                          {T0, First}};
    QTest::newRow("an import is the day's version")
        << QByteArray("UTC") << 1 << QList<TFixtureVersion>{}
        << QList<TSave>{{T0, TSaveCause::Import, 2}, {T0 + Hour, TSaveCause::Change, 3}} << Kept({T0});
    // 22:30 and 23:30 UTC are 23:30 and 0:30 one hour east: two days there, one in UTC.
    QTest::newRow("one UTC day") << QByteArray("UTC") << 1 << QList<TFixtureVersion>{}
                                 << QList<TSave>{{T0 + 10 * Hour + 30 * Minute, TSaveCause::Change, 2},
                                                 {T0 + 11 * Hour + 30 * Minute, TSaveCause::Change, 3}}
                                 << Kept({T0 + 10 * Hour + 30 * Minute}, First);
    QTest::newRow("local midnight between two saves")
        << QByteArray("CET-1") << 1 << QList<TFixtureVersion>{}
        << QList<TSave>{{T0 + 10 * Hour + 30 * Minute, TSaveCause::Change, 2},
                        {T0 + 11 * Hour + 30 * Minute, TSaveCause::Change, 3}}
        << Kept({T0 + 11 * Hour + 30 * Minute, T0 + 10 * Hour + 30 * Minute}, First);

    // The time rules on versions much smaller than the plan, so that the size leaves them alone: tiny
    // versions the test puts in place, then one save of a large plan, whose new version is the newest.
    const auto Tiny = [](const QList<qint64> &Times) {
        QList<TFixtureVersion> List;
        for (qint64 T : Times)
            List.append({T, 0});
        return List;
    };

    // A version a day, Monday 5 January to Tuesday 3 February: the last 14 days stay, of the two weeks
    // before them their Sundays (days 6 and 13); days 14 and 15 share a week with day 20.
    QList<qint64> Daily, DailyKept;
    for (int D = 0; D < 29; ++D)
        Daily.append(T0 + D * Day);
    for (int D = 29; D >= 16; --D)
        DailyKept.append(T0 + D * Day);
    DailyKept << T0 + 13 * Day << T0 + 6 * Day;
    QTest::newRow("days: all of 14 days, then one a week")
        << QByteArray("UTC") << 1 << Tiny(Daily) << Imports({T0 + 29 * Day}, 100) << Kept(DailyKept);

    // A version every Monday, to 27 July: 14 weeks back (91 days) one a week, before that the last Monday
    // of each month: 26 January, 23 February, 30 March (April's is 27 April, kept weekly).
    QList<qint64> Weekly, WeeklyKept;
    for (int W = 0; W < 29; ++W)
        Weekly.append(T0 + W * 7 * Day);
    for (int W = 29; W >= 16; --W)
        WeeklyKept.append(T0 + W * 7 * Day);
    WeeklyKept << T0 + 12 * 7 * Day << T0 + 7 * 7 * Day << T0 + 3 * 7 * Day;
    QTest::newRow("weeks: one a week for 3 months, then one a month")
        << QByteArray("UTC") << 1 << Tiny(Weekly) << Imports({T0 + 29 * 7 * Day}, 100) << Kept(WeeklyKept);

    // The first of every month from January 2024 to June 2026: two years back reach 1 June 2024 (730
    // days); 1 May 2024 is 761 days old.
    QList<qint64> Monthly, MonthlyKept;
    for (int M = 0; M < 29; ++M)
        Monthly.append(Utc(2024 + M / 12, 1 + M % 12, 1));
    for (int M = 29; M >= 5; --M)
        MonthlyKept.append(Utc(2024 + M / 12, 1 + M % 12, 1));
    QTest::newRow("months: one a month for 2 years, nothing older")
        << QByteArray("UTC") << 1 << Tiny(Monthly) << Imports({Utc(2026, 6, 1)}, 100) << Kept(MonthlyKept);

    // A plan of one size saved every day: each version is as large as the plan, and ten plans' worth
    // stay, the newest, although the days would keep 14.
    QList<qint64> EveryDay, LastTen;
    for (int D = 0; D < 20; ++D)
        EveryDay.append(T0 + D * Day);
    for (int D = 19; D >= 10; --D)
        LastTen.append(T0 + D * Day);
    QTest::newRow("days of equal plans: ten plans' size")
        << QByteArray("UTC") << 1 << QList<TFixtureVersion>{} << Imports(EveryDay) << Kept(LastTen);

    // 210 tiny versions of the last hours and a large plan: the size allows them all, the count 200.
    QList<TFixtureVersion> Many;
    QList<qint64> ManyKept{T0};
    for (int I = 1; I <= 210; ++I)
        Many.append({T0 - I * Minute, 0});
    for (int I = 1; I <= 199; ++I)
        ManyKept.append(T0 - I * Minute);
    QTest::newRow("at most 200 versions") << QByteArray("UTC") << 1 << Many << Imports({T0}, 100) << Kept(ManyKept);

    // Versions of three plans each: with the new version of one plan, three of them make ten plans.
    const QList<TFixtureVersion> Large{{T0 - Hour, 3}, {T0 - 2 * Hour, 3}, {T0 - 3 * Hour, 3}, {T0 - 4 * Hour, 3}};
    QTest::newRow("at most ten times the plan's size")
        << QByteArray("UTC") << 10 << Large << Imports({T0}, 10) << Kept({T0, T0 - Hour, T0 - 2 * Hour, T0 - 3 * Hour});
    // A large plan replaced by a small one: its version alone is more than ten small plans, and stays.
    QTest::newRow("the newest version stays, however large")
        << QByteArray("UTC") << 100 << QList<TFixtureVersion>{{T0 - Hour, 0}, {T0 - 2 * Hour, 0}} << Imports({T0}, 1)
        << Kept({T0});
}

void TstVersions::keepingRules()
{
    QFETCH(QByteArray, Zone);
    QFETCH(int, FirstProfs);
    QFETCH(QList<TFixtureVersion>, Before);
    QFETCH(QList<TSave>, Saves);
    QFETCH(QList<TKept>, Expected);
    const TZoneGuard InZone(Zone);
    QTemporaryDir Dir;
    const QString Data = Dir.filePath("options.dat");
    const std::string Path = Data.toStdString();

    // The first plan: no file before it, so nothing is kept.
    SaveAt(Path, FirstProfs, TSaveCause::Import, Saves.front().Time - Minute);
    QVERIFY(!QFileInfo::exists(Data + ".versionen"));
    const qint64 PlanSize = QFileInfo(Data).size();
    if (!Before.isEmpty())
        QVERIFY(QDir(Dir.path()).mkdir("options.dat.versionen"));
    for (qsizetype I = 0; I < Before.size(); ++I)
        QVERIFY(WriteAllBytes(Data + ".versionen/" + FixtureName(Before[I].Time, int(I)),
                              QByteArray(qMax<qsizetype>(1, qsizetype(Before[I].Plans * double(PlanSize))), 'x')));

    for (const TSave &S : Saves)
        SaveAt(Path, S.Profs, S.Cause, S.Time);

    const QList<TKept> Left = Listed(Path);
    QVERIFY2(Left == Expected, qPrintable("left:\n" + Describe(Left) + "\nexpected:\n" + Describe(Expected)));
    // Nothing but versions in the folder: no half-written copy.
    QCOMPARE(QDir(Data + ".versionen").entryList(QDir::Files | QDir::Hidden).size(), Expected.size());
}

// The version of a save is the file the save replaced, byte for byte, with its permission bits.
void TstVersions::versionIsTheReplacedBytes()
{
    QTemporaryDir Dir;
    const QString Data = Dir.filePath("options.dat");
    // Bytes the program would not write itself this way: a name with a zero byte, and bytes after the end.
    const QByteArray Old = DataFileBytes({{"Gro\xdf"
                                           "e",
                                           {{QByteArray("Fach\0x", 6), "F", 1, 2020, 2}}}}) +
                           "tail";
    QVERIFY(WriteAllBytes(Data, Old));
    QVERIFY(QFile::setPermissions(Data, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    SaveAt(Data.toStdString(), 3, TSaveCause::Import, T0);

    const std::vector<TVersionInfo> List = ListVersions(Data.toStdString());
    QCOMPARE(List.size(), std::size_t(1));
    QCOMPARE(ReadAllBytes(QString::fromStdString(List[0].Path)), Old);
    QCOMPARE(QFile::permissions(QString::fromStdString(List[0].Path)),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    QVERIFY(ReadAllBytes(Data) != Old);
}

void TstVersions::listing_data()
{
    QTest::addColumn<QStringList>("Names");
    QTest::addColumn<QList<QByteArray>>("Contents");
    // Per version listed, newest first: "profs faecher" or "damaged".
    QTest::addColumn<QStringList>("Expected");

    const QByteArray Two = DataFileBytes({{"A", {{"X", "x", 1, 2020, 2}, {"Y", "", 2, 2021, 4}}}, {"B", {}}});
    const QByteArray One = DataFileBytes({{"C", {{"Z", "z", 1, 2019, 1}}}});
    QTest::newRow("newest first, counted")
        << QStringList{"20260105-120000_import_host_1", "20260106-080000_erste-aenderung_host_2",
                       "20260105-130000_wiederherstellung_other-host.example_3-2"}
        << QList<QByteArray>{Two, One, Two} << QStringList{"1 1", "2 2", "2 2"};
    QTest::newRow("a damaged version is listed as such")
        << QStringList{"20260105-120000_import_host_1", "20260105-130000_import_host_1"}
        << QList<QByteArray>{One, Two.left(Two.size() - 3)} << QStringList{"damaged", "1 1"};
    QTest::newRow("other names are not versions")
        << QStringList{"20260105-120000_import_host_1",          "notes.txt",
                       "20260105-120000_import_host_1.tmp-77-0", "20260105-120000_import_host",
                       "20261305-120000_import_host_1",          "20260105-120000_gestern_host_1",
                       "20260105-120000_import_host_1x"}
        << QList<QByteArray>{One, One, One, One, One, One, One} << QStringList{"1 1"};
}

void TstVersions::listing()
{
    QFETCH(QStringList, Names);
    QFETCH(QList<QByteArray>, Contents);
    QFETCH(QStringList, Expected);
    QTemporaryDir Dir;
    const QString Folder = Dir.filePath("options.dat.versionen/");
    QVERIFY(QDir().mkpath(Folder));
    for (qsizetype I = 0; I < Names.size(); ++I)
        QVERIFY(WriteAllBytes(Folder + Names[I], Contents[I]));

    QStringList Seen;
    for (const TVersionInfo &V : ListVersions(Dir.filePath("options.dat").toStdString())) {
        QVERIFY(V.Loads == !V.Problem);
        Seen << (V.Loads ? QStringLiteral("%1 %2").arg(V.Profs).arg(V.Faecher) : QStringLiteral("damaged"));
    }
    QCOMPARE(Seen, Expected);
}

// A version that does not load is refused whole: the model stays empty.
void TstVersions::damagedVersionIsNotLoaded()
{
    QTemporaryDir Dir;
    const QString Folder = Dir.filePath("options.dat.versionen/");
    QVERIFY(QDir().mkpath(Folder));
    const QByteArray Bytes = DataFileBytes({{"A", {{"X", "x", 1, 2020, 2}}}, {"B", {{"Y", "y", 1, 2020, 2}}}});
    QVERIFY(WriteAllBytes(Folder + "20260105-120000_import_host_1", Bytes.left(Bytes.size() - 5)));
    const std::vector<TVersionInfo> List = ListVersions(Dir.filePath("options.dat").toStdString());
    QCOMPARE(List.size(), std::size_t(1));
    QVERIFY(!List[0].Loads);
    TModelFixture M;
    QVERIFY_THROWS_EXCEPTION(EInOutError, LoadVersion(List[0], M.Profs, M.CurProf, M.CurFach));
    QCOMPARE(M.Profs.Count(), 0u);
}

void TstVersions::versionThatCannotBeWrittenStopsTheSave_data()
{
    QTest::addColumn<bool>("OnlyVersions");
    QTest::addColumn<QString>("MessagePart");
    // The copy of the data file to a full disk of its own fails before the save begins.
    QTest::newRow("the versions' folder full") << true << "options.dat.versionen";
    // A second name for the file costs no room, but the save then fails: the name goes again, and the
    // data file stays the one file with those bytes.
    QTest::newRow("one full disk for both") << false << "kann nicht gespeichert werden";
}

// A full disk stops the save and keeps no version: the plan on the disk stays as it was, and with room
// again the same save keeps its version and goes through.
void TstVersions::versionThatCannotBeWrittenStopsTheSave()
{
    QFETCH(bool, OnlyVersions);
    QFETCH(QString, MessagePart);
    QTemporaryDir Dir;
    QVERIFY(QDir(Dir.path()).mkdir("disk"));
    const QString Data = Dir.filePath(OnlyVersions ? "options.dat" : "disk/options.dat");
    const QString Folder = Data + ".versionen";
    if (OnlyVersions)
        QVERIFY(QDir().mkdir(Folder));
    TSmallTmpfs Small(OnlyVersions ? Folder : Dir.filePath("disk"), 64);
    if (!Small.Mounted())
        QSKIP("mounting a small file system needs root");
    SaveAt(Data.toStdString(), 2, TSaveCause::Import, T0);
    const QByteArray Before = ReadAllBytes(Data);
    QVERIFY(Small.Fill());

    try {
        SaveAt(Data.toStdString(), 200, TSaveCause::Import, T0 + Minute);
        QFAIL("saved on a full disk");
    } catch (const EInOutError &E) {
        const QString Message = platform::ExceptionText(E);
        QVERIFY2(Message.contains(MessagePart) && Message.contains(QString::fromLocal8Bit(strerror(ENOSPC))),
                 qPrintable(Message));
    }
    QCOMPARE(ReadAllBytes(Data), Before);
    QCOMPARE(ListVersions(Data.toStdString()).size(), std::size_t(0));

    Small.Free();
    SaveAt(Data.toStdString(), 200, TSaveCause::Import, T0 + Minute);
    const std::vector<TVersionInfo> List = ListVersions(Data.toStdString());
    QCOMPARE(List.size(), std::size_t(1));
    QCOMPARE(ReadAllBytes(QString::fromStdString(List[0].Path)), Before);
    QVERIFY(ReadAllBytes(Data) != Before);
}

void TstVersions::leftoversOfCutShortWrites_data()
{
    QTest::addColumn<bool>("ThisMachine");
    QTest::addColumn<bool>("WriterGone");
    QTest::addColumn<bool>("Removed");
    QTest::newRow("this machine's, its writer gone") << true << true << true;
    QTest::newRow("this machine's, its writer still running") << true << false << false;
    // Another machine's process id says nothing about the processes here.
    QTest::newRow("another machine's") << false << true << false;
}

// What a version write cut short by a kill leaves in the folder goes when the data file's lock is taken
// next (RemoveLeftoverVersions), when it is surely nobody's any more; a save leaves it.
void TstVersions::leftoversOfCutShortWrites()
{
    QFETCH(bool, ThisMachine);
    QFETCH(bool, WriterGone);
    QFETCH(bool, Removed);
    QTemporaryDir Dir;
    const QString Data = Dir.filePath("options.dat");
    SaveAt(Data.toStdString(), 2, TSaveCause::Import, T0);
    qint64 Writer = QCoreApplication::applicationPid();
    if (WriterGone) {
        // A process that said its id and ended.
        QProcess Gone;
        Gone.start("sh", {"-c", "echo $$"});
        QVERIFY(Gone.waitForFinished(10000));
        Writer = Gone.readAllStandardOutput().trimmed().toLongLong();
        QVERIFY(Writer > 0);
    }
    QString Host = QSysInfo::machineHostName();
    Host.replace(QRegularExpression("[^A-Za-z0-9.-]"), "-");
    const QString Name =
        FixtureName(T0 - Hour, int(Writer)).replace("_fixture_", "_" + (ThisMachine ? Host : "anderer-rechner") + "_") +
        QStringLiteral(".tmp-%1-0").arg(Writer);
    QVERIFY(QDir(Dir.path()).mkdir("options.dat.versionen"));
    QVERIFY(WriteAllBytes(Data + ".versionen/" + Name, "half"));

    SaveAt(Data.toStdString(), 3, TSaveCause::Import, T0 + Minute);
    QVERIFY(QFile::exists(Data + ".versionen/" + Name));
    RemoveLeftoverVersions(Data.toStdString());
    QCOMPARE(QFile::exists(Data + ".versionen/" + Name), !Removed);
    QCOMPARE(ListVersions(Data.toStdString()).size(), std::size_t(1));
}

void TstVersions::writersInTheSameSecond_data()
{
    QTest::addColumn<bool>("TwoProcesses");
    QTest::newRow("two processes at once") << true;
    QTest::newRow("one process twice") << false;
}

// Two saves at the same second, from two processes racing or one process twice, keep two versions.
void TstVersions::writersInTheSameSecond()
{
    QFETCH(bool, TwoProcesses);
    QTemporaryDir Dir;
    const QString Data = Dir.filePath("options.dat");
    SaveAt(Data.toStdString(), 2, TSaveCause::Import, T0);
    if (TwoProcesses) {
        QProcess A, B;
        const QStringList Arguments{Data, QString::number(T0 + Minute)};
        A.start(qEnvironmentVariable("VERSION_TOOL"), Arguments);
        B.start(qEnvironmentVariable("VERSION_TOOL"), Arguments);
        QVERIFY(A.waitForFinished(30000) && B.waitForFinished(30000));
        QCOMPARE(A.readAllStandardOutput() + B.readAllStandardOutput(), QByteArray("saved\nsaved\n"));
    } else {
        SaveAt(Data.toStdString(), 3, TSaveCause::Import, T0 + Minute);
        SaveAt(Data.toStdString(), 4, TSaveCause::Import, T0 + Minute);
    }
    const std::vector<TVersionInfo> List = ListVersions(Data.toStdString());
    QCOMPARE(List.size(), std::size_t(2));
    QCOMPARE(List[0].Time, T0 + Minute);
    QCOMPARE(List[1].Time, T0 + Minute);
    QVERIFY(List[0].Path != List[1].Path);
}

QTEST_GUILESS_MAIN(TstVersions)
#include "tst_versions.moc"
