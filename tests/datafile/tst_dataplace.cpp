// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/DataPlace.h"
#include "tests/support/DataPlaceFixture.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

// Where the data file lives: beside a program that runs from a folder of its own, in the user's data
// folder for the installed one, unless a data file lies beside the installed executable; and which data
// file the program works on, from the option, the user's and the machine's settings. The window and
// the commands on the chosen file are tests/app/tst_chosenfile.cpp's.

class TstDataPlace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls the slot ending in _data first, then runs the slot of the same name once for
    // each row it made, so both names must change together.
    void folderFollowsWhereTheProgramRuns_data();
    void folderFollowsWhereTheProgramRuns();
    void choiceOfTheDataFile_data();
    void choiceOfTheDataFile();
};

void TstDataPlace::initTestCase()
{
    // The user's data folder is named after the application, as the program names itself.
    QCoreApplication::setApplicationName(QStringLiteral("Semtaro"));
}

// Paths in the rows are relative to a temporary folder that is new for every row. Expected keeps
// its closing slash, because the whole string is compared.
void TstDataPlace::folderFollowsWhereTheProgramRuns_data()
{
    QTest::addColumn<QString>("Exe");
    QTest::addColumn<bool>("Installed");
    // An enumeration value carried as int, so that the column needs no metatype of its own.
    QTest::addColumn<int>("Beside");
    QTest::addColumn<bool>("XdgDataHome");
    QTest::addColumn<QString>("Expected");

    QTest::newRow("own folder: the build tree") << "build/app/semtaro" << false << int(Nothing) << true << "build/app/";
    QTest::newRow("own folder with its data file") << "stick/semtaro" << false << int(DataFile) << true << "stick/";
    // The path ends in bin/ as the installed one does, yet the folder beside the program is
    // expected: the layout alone does not make a program count as installed.
    QTest::newRow("own folder laid out like an install, without the marker")
        << "copy/bin/semtaro" << false << int(Nothing) << true << "copy/bin/";
    QTest::newRow("installed: the user's data folder")
        << "prefix/bin/semtaro" << true << int(Nothing) << true << "xdg/Semtaro/";
    QTest::newRow("installed, no XDG_DATA_HOME: below the home folder")
        << "prefix/bin/semtaro" << true << int(Nothing) << false << "home/.local/share/Semtaro/";
    QTest::newRow("installed, a data file beside the executable")
        << "prefix/bin/semtaro" << true << int(DataFile) << true << "prefix/bin/";
    // The link's target does not exist, so a check that follows links would find nothing here; the
    // link itself has to count as a data file.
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
    // Set in every row, also where XDG_DATA_HOME is given, so that a wrong fallback lands in the
    // temporary folder and not in the home of whoever runs the test.
    const TEnvGuard Home("HOME", QFile::encodeName(Dir.filePath("home")));
    const TEnvGuard Xdg("XDG_DATA_HOME",
                        XdgDataHome ? std::optional(QFile::encodeName(Dir.filePath("xdg"))) : std::nullopt);
    // Like the two guards above, a named local declared after Dir: it lasts through the checks and
    // is destroyed before the temporary folder is removed.
    const TExeFileNameGuard ExeFile(QFile::encodeName(Dir.filePath(Exe)).toStdString());

    QCOMPARE(QString::fromStdString(DataFolder()), Dir.path() + "/" + Expected);
    // Choosing makes nothing: the folder comes with the lock, or with the first save.
    QVERIFY(!QFileInfo::exists(Dir.filePath("xdg/Semtaro")));
    // Looks at the topmost folder that could have been made, so a path created only halfway down
    // to share/Semtaro fails too.
    QVERIFY(!QFileInfo::exists(Dir.filePath("home/.local")));
}

// Which data file: --datei, the user's setting, the machine's (the first folder of XDG_CONFIG_DIRS that
// has the key), the usual place; the configuration folders are temporary ones.
void TstDataPlace::choiceOfTheDataFile_data()
{
    QTest::addColumn<QString>("Option");
    QTest::addColumn<QByteArray>("User");
    QTest::addColumn<QByteArray>("Machine");
    QTest::addColumn<QByteArray>("SecondMachine");
    // A path with a leading slash is compared as it stands; any other is taken below the row's
    // temporary folder.
    QTest::addColumn<QString>("Expected");
    QTest::addColumn<int>("Source");
    QTest::addColumn<QString>("SettingsFile");

    // A null array, not merely an empty one: the test writes a settings file only for columns that
    // are not null.
    const QByteArray None;
    QTest::newRow("nothing chosen: beside the program")
        << "" << None << None << None << "bin/options.dat" << int(TDataFileChoice::Usual) << "";
    // The key stands without a section here and under [General] in the next row; both forms must
    // be read alike.
    QTest::newRow("the machine's choice")
        << "" << None << QByteArray("Datendatei=/srv/lehre/plan.dat\n") << None << "/srv/lehre/plan.dat"
        << int(TDataFileChoice::Machine) << "etc-xdg/Semtaro/Semtaro.conf";
    QTest::newRow("the machine's, from the second configuration folder")
        << "" << None << None << QByteArray("[General]\nDatendatei=/srv/zwei.dat\n") << "/srv/zwei.dat"
        << int(TDataFileChoice::Machine) << "etc-xdg-2/Semtaro/Semtaro.conf";
    QTest::newRow("the first configuration folder before the second")
        << "" << None << QByteArray("Datendatei=/srv/eins.dat\n") << QByteArray("Datendatei=/srv/zwei.dat\n")
        << "/srv/eins.dat" << int(TDataFileChoice::Machine) << "etc-xdg/Semtaro/Semtaro.conf";
    QTest::newRow("the user's before the machine's")
        << "" << QByteArray("Datendatei=/home/ich/meine.dat\n") << QByteArray("Datendatei=/srv/lehre/plan.dat\n")
        << None << "/home/ich/meine.dat" << int(TDataFileChoice::User) << "home-config/Semtaro/Semtaro.conf";
    // The user's settings file exists but lacks the key, so the search has to go on by key and not
    // stop at the first file found.
    QTest::newRow("the user's file without the key: the machine's")
        << "" << QByteArray("[General]\nAnderes=1\n") << QByteArray("Datendatei=/srv/lehre/plan.dat\n") << None
        << "/srv/lehre/plan.dat" << int(TDataFileChoice::Machine) << "etc-xdg/Semtaro/Semtaro.conf";
    // A key that is present with no value counts as no choice, and SettingsFile then names the
    // machine's file, not the user's.
    QTest::newRow("an empty choice of the user: the machine's")
        << "" << QByteArray("Datendatei=\n") << QByteArray("Datendatei=/srv/lehre/plan.dat\n") << None
        << "/srv/lehre/plan.dat" << int(TDataFileChoice::Machine) << "etc-xdg/Semtaro/Semtaro.conf";
    QTest::newRow("--datei before the user's and the machine's")
        << "/tmp/x/andere.dat" << QByteArray("Datendatei=/home/ich/meine.dat\n")
        << QByteArray("Datendatei=/srv/lehre/plan.dat\n") << None << "/tmp/x/andere.dat" << int(TDataFileChoice::Option)
        << "";
    // The result is expected to be absolute: unter/a.dat, given while the working folder is cwd,
    // becomes cwd/unter/a.dat below the temporary folder. Neither unter nor the file is made
    // beforehand.
    QTest::newRow("--datei relative to the working folder")
        << "unter/a.dat" << None << QByteArray("Datendatei=/srv/lehre/plan.dat\n") << None << "cwd/unter/a.dat"
        << int(TDataFileChoice::Option) << "";
    QTest::newRow("a path with blanks and umlauts")
        << "" << QByteArray("Datendatei=/mnt/Lehre Ü/plan.dat\n") << None << None << "/mnt/Lehre Ü/plan.dat"
        << int(TDataFileChoice::User) << "home-config/Semtaro/Semtaro.conf";
}

void TstDataPlace::choiceOfTheDataFile()
{
    QFETCH(QString, Option);
    QFETCH(QByteArray, User);
    QFETCH(QByteArray, Machine);
    QFETCH(QByteArray, SecondMachine);
    QFETCH(QString, Expected);
    QFETCH(int, Source);
    QFETCH(QString, SettingsFile);

    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    // Laid out as not installed with nothing beside it, so the usual place is bin/options.dat in
    // every row and only the option and the settings vary.
    QVERIFY(LayOut(Dir.filePath("bin/semtaro"), false, Nothing));
    const TMachine Machine_(Dir);
    if (!User.isNull())
        QVERIFY(WriteSettings(Dir.filePath("home-config/Semtaro/Semtaro.conf"), User));
    if (!Machine.isNull())
        QVERIFY(WriteSettings(Dir.filePath("etc-xdg/Semtaro/Semtaro.conf"), Machine));
    if (!SecondMachine.isNull())
        QVERIFY(WriteSettings(Dir.filePath("etc-xdg-2/Semtaro/Semtaro.conf"), SecondMachine));
    // A folder apart from bin, so that a relative option resolved against the program's folder
    // would give a different path and fail.
    QVERIFY(QDir().mkpath(Dir.filePath("cwd")));
    // The working folder belongs to the whole process. It is put back right after the call and
    // before the comparisons, since a failing QCOMPARE returns at once and would leave later rows
    // in a folder already removed.
    const QString Before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Dir.filePath("cwd")));

    const TDataFileChoice Choice = ChooseDataFile(QFile::encodeName(Option).toStdString());
    QVERIFY(QDir::setCurrent(Before));
    const QString Path = QFile::decodeName(QByteArray::fromStdString(Choice.Path));
    // QTemporaryDir::filePath does not accept absolute paths, so /srv/zwei.dat is compared
    // directly while bin/options.dat gets the folder put in front.
    QCOMPARE(Path, Expected.startsWith('/') ? Expected : Dir.filePath(Expected));
    QCOMPARE(int(Choice.Source), Source);
    // An empty expectation stays empty; passed through filePath it would name the temporary folder
    // instead.
    QCOMPARE(QFile::decodeName(QByteArray::fromStdString(Choice.SettingsFile)),
             SettingsFile.isEmpty() ? QString() : Dir.filePath(SettingsFile));
    // Choosing writes nothing.
    QVERIFY(!QFileInfo::exists(Dir.filePath("bin/options.dat")));
    // Compared in both directions: the folder is there exactly when the test itself wrote the
    // user's settings into it.
    QCOMPARE(QFileInfo::exists(Dir.filePath("home-config")), !User.isNull());
}

// Runs with a QCoreApplication and no GUI, so the test needs no display. The moc file included
// after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstDataPlace)
#include "tst_dataplace.moc"
