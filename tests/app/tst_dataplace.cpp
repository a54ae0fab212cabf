// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DataPlace.h"
#include "app/MainUnit.h"
#include "platform/ReportView.h"
#include "tests/support/DataFileBytes.h"
#include "tests/support/HookGuards.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

// Where the data file lives: beside a program that runs from a folder of its own, in the user's data
// folder for the installed one, unless a data file lies beside the installed executable.

namespace {

// An environment variable set, or unset, for the guard's life; its value before comes back after.
class TEnvGuard
{
public:
    TEnvGuard(const char *Name, const std::optional<QByteArray> &Value) : Name(Name)
    {
        if (qEnvironmentVariableIsSet(Name))
            Previous = qgetenv(Name);
        if (Value)
            qputenv(Name, *Value);
        else
            qunsetenv(Name);
    }
    ~TEnvGuard()
    {
        if (Previous)
            qputenv(Name, *Previous);
        else
            qunsetenv(Name);
    }
    TEnvGuard(const TEnvGuard &) = delete;
    TEnvGuard &operator=(const TEnvGuard &) = delete;

private:
    const char *Name;
    std::optional<QByteArray> Previous;
};

// What lies as "options.dat" beside the executable.
enum TBeside
{
    Nothing,
    DataFile,
    LinkToNothing,
};

// Lays out an executable at Exe, with the install's marker where the install puts it when Installed.
bool LayOut(const QString &Exe, bool Installed, int Beside)
{
    const QString Folder = QFileInfo(Exe).absolutePath();
    if (!QDir().mkpath(Folder) || !WriteAllBytes(Exe, "program"))
        return false;
    if (Installed) {
        const QString Marker = QDir::cleanPath(Folder + "/" + QString::fromStdString(InstallMarker()));
        if (!QDir().mkpath(QFileInfo(Marker).absolutePath()) || !WriteAllBytes(Marker, "marker"))
            return false;
    }
    switch (Beside) {
    case DataFile:
        return WriteAllBytes(Folder + "/options.dat", DataFileBytes(ThreeProfs()));
    case LinkToNothing:
        return QFile::link(Folder + "/elsewhere.dat", Folder + "/options.dat");
    default:
        return true;
    }
}

} // namespace

class TstDataPlace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folderFollowsWhereTheProgramRuns_data();
    void folderFollowsWhereTheProgramRuns();
    void installedProgramKeepsItsDataInTheUsersFolder();
};

void TstDataPlace::initTestCase()
{
    // The user's data folder is named after the application, as the program names itself.
    QCoreApplication::setApplicationName(QStringLiteral("Semtaro"));
}

void TstDataPlace::folderFollowsWhereTheProgramRuns_data()
{
    QTest::addColumn<QString>("Exe");
    QTest::addColumn<bool>("Installed");
    QTest::addColumn<int>("Beside");
    QTest::addColumn<bool>("XdgDataHome");
    QTest::addColumn<QString>("Expected");

    QTest::newRow("own folder: the build tree") << "build/app/semtaro" << false << int(Nothing) << true << "build/app/";
    QTest::newRow("own folder with its data file") << "stick/semtaro" << false << int(DataFile) << true << "stick/";
    QTest::newRow("own folder laid out like an install, without the marker")
        << "copy/bin/semtaro" << false << int(Nothing) << true << "copy/bin/";
    QTest::newRow("installed: the user's data folder")
        << "prefix/bin/semtaro" << true << int(Nothing) << true << "xdg/Semtaro/";
    QTest::newRow("installed, no XDG_DATA_HOME: below the home folder")
        << "prefix/bin/semtaro" << true << int(Nothing) << false << "home/.local/share/Semtaro/";
    QTest::newRow("installed, a data file beside the executable")
        << "prefix/bin/semtaro" << true << int(DataFile) << true << "prefix/bin/";
    QTest::newRow("installed, a link beside the executable naming a file still to be saved")
        << "prefix/bin/semtaro" << true << int(LinkToNothing) << true << "prefix/bin/";
}

void TstDataPlace::folderFollowsWhereTheProgramRuns()
{
    QFETCH(QString, Exe);
    QFETCH(bool, Installed);
    QFETCH(int, Beside);
    QFETCH(bool, XdgDataHome);
    QFETCH(QString, Expected);

    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    QVERIFY(LayOut(Dir.filePath(Exe), Installed, Beside));
    const TEnvGuard Home("HOME", QFile::encodeName(Dir.filePath("home")));
    const TEnvGuard Xdg("XDG_DATA_HOME",
                        XdgDataHome ? std::optional(QFile::encodeName(Dir.filePath("xdg"))) : std::nullopt);
    const TExeFileNameGuard ExeFile(QFile::encodeName(Dir.filePath(Exe)).toStdString());

    QCOMPARE(QString::fromStdString(DataFolder()), Dir.path() + "/" + Expected);
    // Choosing makes nothing: the folder comes with the lock, or with the first save.
    QVERIFY(!QFileInfo::exists(Dir.filePath("xdg/Semtaro")));
    QVERIFY(!QFileInfo::exists(Dir.filePath("home/.local")));
}

// The main window of an installed program reads and writes the user's data folder, and leaves the
// install's folder alone.
void TstDataPlace::installedProgramKeepsItsDataInTheUsersFolder()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    QVERIFY(LayOut(Dir.filePath("prefix/bin/semtaro"), true, Nothing));
    const TEnvGuard Xdg("XDG_DATA_HOME", QFile::encodeName(Dir.filePath("xdg")));
    const TExeFileNameGuard ExeFile(QFile::encodeName(Dir.filePath("prefix/bin/semtaro")).toStdString());
    QVERIFY(QDir().mkpath(Dir.filePath("xdg/Semtaro")));
    const QString Data = Dir.filePath("xdg/Semtaro/options.dat");
    QVERIFY(WriteAllBytes(Data, DataFileBytes(ThreeProfs())));
    QStringList Errors;
    const TErrorBoxGuard ErrorBox([&Errors](const QString &, const QString &Text) { Errors << Text; });

    TMainForm Form;
    QCOMPARE(Errors, QStringList());
    QCOMPARE(Form.ListView1->model()->rowCount(), 3);

    // The last professor deleted with the real command: the user's file has two, and nothing lands
    // beside the executable.
    auto Profs = ThreeProfs();
    Profs.removeLast();
    const TQuestionGuard Yes([](const QString &, const QString &) { return int(platform::idYes); });
    Form.ListView1->SetItemIndex(2);
    Form.DelBtnClick();
    QCOMPARE(Errors, QStringList());
    QCOMPARE(ReadAllBytes(Data), DataFileBytes(Profs));
    QCOMPARE(QDir(Dir.filePath("prefix/bin")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"semtaro"});
}

QTEST_MAIN(TstDataPlace)
#include "tst_dataplace.moc"
