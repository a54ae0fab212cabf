// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainUnit.h"
#include "datafile/DataPlace.h"
#include "platform/ReportView.h"
#include "tests/support/DataFileBytes.h"
#include "tests/support/DataPlaceFixture.h"
#include "tests/support/HookGuards.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

// The window and the commands on the data file that the choice names (datafile/DataPlace.h, tested in
// tests/datafile/tst_dataplace.cpp): the installed program's file in the user's data folder, the
// choice made and forgotten by the command, the commands' file, and the window's status bar.

namespace {

// The real program with the environment of Machine in Dir, run from Dir; its exit code and output.
TProgramRun RunIn(const QTemporaryDir &Dir, const QStringList &Arguments)
{
    QProcessEnvironment Env = ProgramEnvironment();
    Env.insert("HOME", Dir.filePath("home"));
    Env.insert("XDG_CONFIG_HOME", Dir.filePath("home-config"));
    Env.insert("XDG_CONFIG_DIRS", Dir.filePath("etc-xdg"));
    return RunProcess(qEnvironmentVariable("SEMTARO_PROGRAM"), Arguments, Dir.path(), Env);
}

} // namespace

class TstChosenFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedProgramKeepsItsDataInTheUsersFolder();
    void choiceMadeAndForgottenByTheCommand();
    void commandsWorkOnTheChosenFile();
    void windowNamesAnotherFileInTheStatusBar_data();
    void windowNamesAnotherFileInTheStatusBar();
};

void TstChosenFile::initTestCase()
{
    // The user's data folder is named after the application, as the program names itself.
    QCoreApplication::setApplicationName(QStringLiteral("Semtaro"));
}

// The main window of an installed program reads and writes the user's data folder, and leaves the
// install's folder alone.
void TstChosenFile::installedProgramKeepsItsDataInTheUsersFolder()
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
    QCOMPARE(EntriesWithoutSystem(Dir.filePath("prefix/bin")), QStringList{"semtaro"});
}

// `semtaro datendatei` as the user runs it: shows the file and where the choice comes from, keeps a path
// as the user's choice over the machine's, and forgets it again.
void TstChosenFile::choiceMadeAndForgottenByTheCommand()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    QVERIFY(QDir().mkpath(Dir.filePath("home")));
    const QString MachineFile = Dir.filePath("etc-xdg/Semtaro/Semtaro.conf");
    const QString UserFile = Dir.filePath("home-config/Semtaro/Semtaro.conf");
    QVERIFY(WriteSettings(MachineFile, "[General]\nDatendatei=/srv/lehre/plan.dat\n"));

    TProgramRun Run = RunIn(Dir, {"datendatei"});
    QCOMPARE(Run.Code, 0);
    QCOMPARE(
        Run.Out,
        QStringLiteral("/srv/lehre/plan.dat\ndie Wahl für alle Benutzer dieses Rechners, in „%1“\n").arg(MachineFile));

    Run = RunIn(Dir, {"datendatei", "meine/plan.dat"});
    QCOMPARE(Run.Code, 0);
    const QString Mine = Dir.filePath("meine/plan.dat");
    QCOMPARE(Run.Out, QStringLiteral("%1\nIhre Wahl, in „%2“\n").arg(Mine, UserFile));
    QVERIFY(QFileInfo::exists(UserFile));
    // Nothing else is made: the file comes with the first save.
    QVERIFY(!QFileInfo::exists(Dir.filePath("meine")));

    Run = RunIn(Dir, {"datendatei"});
    QCOMPARE(Run.Out, QStringLiteral("%1\nIhre Wahl, in „%2“\n").arg(Mine, UserFile));
    Run = RunIn(Dir, {"datendatei", "--datei", "x.dat"});
    QCOMPARE(Run.Out, QStringLiteral("%1\ngewählt mit --datei\n").arg(Dir.filePath("x.dat")));

    Run = RunIn(Dir, {"datendatei", "--vergessen"});
    QCOMPARE(Run.Code, 0);
    QVERIFY(Run.Out.startsWith("/srv/lehre/plan.dat\n"));
    QVERIFY(!QString::fromUtf8(ReadAllBytes(UserFile)).contains("Datendatei"));

    // Wrong use changes nothing.
    QVERIFY(QDir().mkpath(Dir.filePath("ordner")));
    Run = RunIn(Dir, {"datendatei", "ordner"});
    QCOMPARE(Run.Code, 2);
    QVERIFY2(Run.Err.contains("ist ein Ordner"), qPrintable(Run.Err));
    Run = RunIn(Dir, {"datendatei", "a.dat", "--vergessen"});
    QCOMPARE(Run.Code, 2);
    Run = RunIn(Dir, {"datendatei"});
    QVERIFY(Run.Out.startsWith("/srv/lehre/plan.dat\n"));
}

// The commands read the file the choice names.
void TstChosenFile::commandsWorkOnTheChosenFile()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    QVERIFY(QDir().mkpath(Dir.filePath("home")));
    QVERIFY(WriteAllBytes(Dir.filePath("geteilt.dat"), DataFileBytes(ThreeProfs())));
    QVERIFY(WriteSettings(Dir.filePath("etc-xdg/Semtaro/Semtaro.conf"),
                          "Datendatei=" + QFile::encodeName(Dir.filePath("geteilt.dat")) + "\n"));
    const TProgramRun Run = RunIn(Dir, {"export", "plan.csv"});
    QCOMPARE(Run.Code, 0);
    const QString Csv = QString::fromUtf8(ReadAllBytes(Dir.filePath("plan.csv")));
    for (const auto &Prof : ThreeProfs())
        QVERIFY2(Csv.contains(QString::fromLatin1(Prof.Name)), qPrintable(Csv));
}

// The status bar names the data file when it is not the usual one, with the whole path as its tooltip.
void TstChosenFile::windowNamesAnotherFileInTheStatusBar_data()
{
    QTest::addColumn<QString>("Folder");
    QTest::addColumn<QString>("FileName");
    QTest::addColumn<bool>("Shown");
    QTest::newRow("the usual place") << "bin"
                                     << "" << false;
    QTest::newRow("the usual folder, another name") << "bin"
                                                    << "andere.dat" << true;
    QTest::newRow("another folder, the usual name") << "geteilt"
                                                    << "" << true;
    QTest::newRow("a long path") << "ein/sehr/langer/pfad/zu/einem/gemeinsamen/laufwerk/der/abteilung"
                                 << "plan.dat" << true;
}

void TstChosenFile::windowNamesAnotherFileInTheStatusBar()
{
    QFETCH(QString, Folder);
    QFETCH(QString, FileName);
    QFETCH(bool, Shown);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    QVERIFY(LayOut(Dir.filePath("bin/semtaro"), false, Nothing));
    const TMachine Machine(Dir);
    QVERIFY(QDir().mkpath(Dir.filePath(Folder)));
    const QString Path = Dir.filePath(Folder + "/" + (FileName.isEmpty() ? "options.dat" : FileName));
    QVERIFY(WriteAllBytes(Path, DataFileBytes(ThreeProfs())));
    QStringList Errors;
    const TErrorBoxGuard ErrorBox([&Errors](const QString &, const QString &Text) { Errors << Text; });

    TMainForm Form(TMainStart{TDataFilePath(QFile::encodeName(Path).toStdString()), {}});
    Form.show();
    QCOMPARE(Errors, QStringList());
    QCOMPARE(Form.ListView1->model()->rowCount(), 3);
    QCOMPARE(Form.PlaceLabel->isVisible(), Shown);
    if (Shown) {
        QCOMPARE(Form.PlaceLabel->toolTip(), Path);
        QVERIFY(Form.PlaceLabel->text().startsWith("Datendatei: "));
        QVERIFY(Form.PlaceLabel->text().endsWith(QFileInfo(Path).fileName()));
        QVERIFY(Form.PlaceLabel->width() <= 400);
    }
    // Saves go to the chosen file.
    auto Profs = ThreeProfs();
    Profs.removeFirst();
    const TQuestionGuard Yes([](const QString &, const QString &) { return int(platform::idYes); });
    Form.ListView1->SetItemIndex(0);
    Form.DelBtnClick();
    QCOMPARE(ReadAllBytes(Path), DataFileBytes(Profs));
    QVERIFY(Path == Dir.filePath("bin/options.dat") || !QFileInfo::exists(Dir.filePath("bin/options.dat")));
}

QTEST_MAIN(TstChosenFile)
#include "tst_chosenfile.moc"
