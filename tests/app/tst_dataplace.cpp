// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DataPlace.h"
#include "app/MainUnit.h"
#include "platform/ReportView.h"
#include "tests/support/DataFileBytes.h"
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

#include <optional>

// Where the data file lives: beside a program that runs from a folder of its own, in the user's data
// folder for the installed one, unless a data file lies beside the installed executable.

namespace {

// An environment variable set, or unset, for the guard's life; its value before comes back after.
class TEnvGuard
{
public:
    // Name is kept as a pointer and not copied, so it has to outlive the guard; the tests pass
    // string literals.
    TEnvGuard(const char *Name, const std::optional<QByteArray> &Value) : Name(Name)
    {
        // qgetenv alone gives an empty array for an unset variable as for one set to nothing.
        // Asking first keeps the two apart, so the destructor can unset what was unset before.
        if (qEnvironmentVariableIsSet(Name))
            Previous = qgetenv(Name);
        // No value means the variable is unset for the guard's life, which differs from setting it
        // to an empty string.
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
    // A copy would put the old value back a second time, possibly over a later guard's value.
    TEnvGuard(const TEnvGuard &) = delete;
    TEnvGuard &operator=(const TEnvGuard &) = delete;

private:
    const char *Name;
    // Empty when the variable was not set at construction; the destructor then unsets it.
    std::optional<QByteArray> Previous;
};

// What lies as "options.dat" beside the executable.
enum TBeside
{
    // The test tables carry these values as int. LayOut has no case for this one: it goes through
    // the default and leaves the folder as it is.
    Nothing,
    DataFile,
    LinkToNothing,
};

// Lays out an executable at Exe, with the install's marker where the install puts it when Installed.
bool LayOut(const QString &Exe, bool Installed, int Beside)
{
    const QString Folder = QFileInfo(Exe).absolutePath();
    // mkpath also succeeds when the folder is already there, so several files can be laid out
    // below one folder.
    if (!QDir().mkpath(Folder) || !WriteAllBytes(Exe, "program"))
        return false;
    if (Installed) {
        // The marker's path is taken relative to the executable's folder. cleanPath folds any ".."
        // step in the text, so that the marker's own folder can be made below.
        const QString Marker = QDir::cleanPath(Folder + "/" + QString::fromStdString(InstallMarker()));
        if (!QDir().mkpath(QFileInfo(Marker).absolutePath()) || !WriteAllBytes(Marker, "marker"))
            return false;
    }
    switch (Beside) {
    case DataFile:
        return WriteAllBytes(Folder + "/options.dat", DataFileBytes(ThreeProfs()));
    case LinkToNothing:
        // The link's target, elsewhere.dat, is not created. An existence check that follows links
        // therefore reports options.dat as missing, although an entry of that name is there.
        return QFile::link(Folder + "/elsewhere.dat", Folder + "/options.dat");
    default:
        return true;
    }
}

// Writes a settings file at Path holding Text; false when it cannot.
bool WriteSettings(const QString &Path, const QByteArray &Text)
{
    // The folder has to be made first; if that fails, nothing is written and the result is false.
    return QDir().mkpath(QFileInfo(Path).absolutePath()) && WriteAllBytes(Path, Text);
}

// A machine with a user: the program in a folder of its own (Dir/bin), the user's configuration in
// Dir/home-config, the machine's in Dir/etc-xdg and Dir/etc-xdg-2, all guarded for the test's life.
struct TMachine
{
    // Sets up names only and creates no folder, so a test can tell which folders the code under
    // test made. XDG_CONFIG_DIRS is a colon-separated list in order of preference: etc-xdg comes
    // before etc-xdg-2.
    explicit TMachine(const QTemporaryDir &Dir)
        : Home("HOME", QFile::encodeName(Dir.filePath("home"))),
          ConfigHome("XDG_CONFIG_HOME", QFile::encodeName(Dir.filePath("home-config"))),
          ConfigDirs("XDG_CONFIG_DIRS",
                     QFile::encodeName(Dir.filePath("etc-xdg") + QLatin1Char(':') + Dir.filePath("etc-xdg-2"))),
          ExeFile(QFile::encodeName(Dir.filePath("bin/semtaro")).toStdString())
    {
    }
    TEnvGuard Home;
    TEnvGuard ConfigHome;
    TEnvGuard ConfigDirs;
    // The tests run in their own executable; this name makes Dir/bin the program's folder, and so
    // Dir/bin/options.dat the usual data file.
    TExeFileNameGuard ExeFile;
};

// The real program with the environment of Machine in Dir, run from Dir; its exit code and output.
TProgramRun RunIn(const QTemporaryDir &Dir, const QStringList &Arguments)
{
    // The child process gets its environment from here, so callers need no TEnvGuard. Unlike
    // TMachine, this names a single machine folder, etc-xdg.
    QProcessEnvironment Env = ProgramEnvironment();
    Env.insert("HOME", Dir.filePath("home"));
    Env.insert("XDG_CONFIG_HOME", Dir.filePath("home-config"));
    Env.insert("XDG_CONFIG_DIRS", Dir.filePath("etc-xdg"));
    // The program's path comes from the variable SEMTARO_PROGRAM, which must be set for the tests
    // that call this. Running in Dir makes relative arguments resolve there: "x.dat" becomes
    // Dir/x.dat.
    return RunProcess(qEnvironmentVariable("SEMTARO_PROGRAM"), Arguments, Dir.path(), Env);
}

} // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once per
// row. Most tests call the program's functions or main window in this process; the two that use
// RunIn start the real program and check its exit code, output and files.
class TstDataPlace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folderFollowsWhereTheProgramRuns_data();
    void folderFollowsWhereTheProgramRuns();
    void installedProgramKeepsItsDataInTheUsersFolder();
    void choiceOfTheDataFile_data();
    void choiceOfTheDataFile();
    void choiceMadeAndForgottenByTheCommand();
    void commandsWorkOnTheChosenFile();
    void windowNamesAnotherFileInTheStatusBar_data();
    void windowNamesAnotherFileInTheStatusBar();
};

// Runs once before the other slots. Without a name set, Qt falls back to the name of the test
// executable, and expected paths such as "xdg/Semtaro/" would not match.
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
    // Relative to the temporary folder and with a trailing slash, because DataFolder() is compared
    // as plain text.
    QTest::addColumn<QString>("Expected");

    // XDG_DATA_HOME is set here too, which shows that a program without the marker does not go to
    // the user's folder.
    QTest::newRow("own folder: the build tree") << "build/app/semtaro" << false << int(Nothing) << true << "build/app/";
    QTest::newRow("own folder with its data file") << "stick/semtaro" << false << int(DataFile) << true << "stick/";
    // The same bin folder as in an install: the marker decides, not the shape of the path.
    QTest::newRow("own folder laid out like an install, without the marker")
        << "copy/bin/semtaro" << false << int(Nothing) << true << "copy/bin/";
    QTest::newRow("installed: the user's data folder")
        << "prefix/bin/semtaro" << true << int(Nothing) << true << "xdg/Semtaro/";
    QTest::newRow("installed, no XDG_DATA_HOME: below the home folder")
        << "prefix/bin/semtaro" << true << int(Nothing) << false << "home/.local/share/Semtaro/";
    QTest::newRow("installed, a data file beside the executable")
        << "prefix/bin/semtaro" << true << int(DataFile) << true << "prefix/bin/";
    // The link itself counts as a data file beside the executable, even while its target does not
    // exist, so the first save can go through it.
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

    // Declared before the guards and so destroyed after them: the environment is restored before
    // the folder is removed.
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    QVERIFY(LayOut(Dir.filePath(Exe), Installed, Beside));
    // Set in every row, so that the fallback below the home folder lands in Dir and not in the
    // real home.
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
    // The data file is written before any program code runs, so the test has to make the folder
    // itself.
    QVERIFY(QDir().mkpath(Dir.filePath("xdg/Semtaro")));
    const QString Data = Dir.filePath("xdg/Semtaro/options.dat");
    QVERIFY(WriteAllBytes(Data, DataFileBytes(ThreeProfs())));
    QStringList Errors;
    // Collects error texts instead of showing boxes, which would wait for a click. It must stand
    // before the form, which loads the data file while it is constructed.
    const TErrorBoxGuard ErrorBox([&Errors](const QString &, const QString &Text) { Errors << Text; });

    TMainForm Form;
    QCOMPARE(Errors, QStringList());
    QCOMPARE(Form.ListView1->model()->rowCount(), 3);

    // The last professor deleted with the real command: the user's file has two, and nothing lands
    // beside the executable.
    auto Profs = ThreeProfs();
    // Matches row 2, the last of three, deleted below; the list shows the professors in the order
    // of the file.
    Profs.removeLast();
    // Answers the question before deleting with yes; it has to be alive when DelBtnClick runs.
    const TQuestionGuard Yes([](const QString &, const QString &) { return int(platform::idYes); });
    Form.ListView1->SetItemIndex(2);
    Form.DelBtnClick();
    QCOMPARE(Errors, QStringList());
    // Compared right after the click with no save in between: deleting writes the file at once.
    // All bytes have to match, not just the number of professors.
    QCOMPARE(ReadAllBytes(Data), DataFileBytes(Profs));
    // The whole list is compared, so any other leftover it reports fails the test as well as an
    // options.dat.
    QCOMPARE(EntriesWithoutSystem(Dir.filePath("prefix/bin")), QStringList{"semtaro"});
}

// Which data file: --datei, the user's setting, the machine's (the first folder of XDG_CONFIG_DIRS that
// has the key), the usual place; the configuration folders are temporary ones.
void TstDataPlace::choiceOfTheDataFile_data()
{
    QTest::addColumn<QString>("Option");
    // In this and the two machine columns a null array means that no settings file is written.
    QTest::addColumn<QByteArray>("User");
    QTest::addColumn<QByteArray>("Machine");
    QTest::addColumn<QByteArray>("SecondMachine");
    // A path starting with "/" is expected as it stands; others are taken below the temporary
    // folder.
    QTest::addColumn<QString>("Expected");
    QTest::addColumn<int>("Source");
    QTest::addColumn<QString>("SettingsFile");

    const QByteArray None;
    QTest::newRow("nothing chosen: beside the program")
        << "" << None << None << None << "bin/options.dat" << int(TDataFileChoice::Usual) << "";
    QTest::newRow("the machine's choice")
        << "" << None << QByteArray("Datendatei=/srv/lehre/plan.dat\n") << None << "/srv/lehre/plan.dat"
        << int(TDataFileChoice::Machine) << "etc-xdg/Semtaro/Semtaro.conf";
    // The key is found under [General] as well as ahead of any section header, as in the row
    // before; the rows use both forms.
    QTest::newRow("the machine's, from the second configuration folder")
        << "" << None << None << QByteArray("[General]\nDatendatei=/srv/zwei.dat\n") << "/srv/zwei.dat"
        << int(TDataFileChoice::Machine) << "etc-xdg-2/Semtaro/Semtaro.conf";
    QTest::newRow("the first configuration folder before the second")
        << "" << None << QByteArray("Datendatei=/srv/eins.dat\n") << QByteArray("Datendatei=/srv/zwei.dat\n")
        << "/srv/eins.dat" << int(TDataFileChoice::Machine) << "etc-xdg/Semtaro/Semtaro.conf";
    QTest::newRow("the user's before the machine's")
        << "" << QByteArray("Datendatei=/home/ich/meine.dat\n") << QByteArray("Datendatei=/srv/lehre/plan.dat\n")
        << None << "/home/ich/meine.dat" << int(TDataFileChoice::User) << "home-config/Semtaro/Semtaro.conf";
    // A settings file that exists is not enough: without the key the search goes on to the next
    // place.
    QTest::newRow("the user's file without the key: the machine's")
        << "" << QByteArray("[General]\nAnderes=1\n") << QByteArray("Datendatei=/srv/lehre/plan.dat\n") << None
        << "/srv/lehre/plan.dat" << int(TDataFileChoice::Machine) << "etc-xdg/Semtaro/Semtaro.conf";
    // An empty value counts as no choice, so the user's file does not hide the machine's.
    QTest::newRow("an empty choice of the user: the machine's")
        << "" << QByteArray("Datendatei=\n") << QByteArray("Datendatei=/srv/lehre/plan.dat\n") << None
        << "/srv/lehre/plan.dat" << int(TDataFileChoice::Machine) << "etc-xdg/Semtaro/Semtaro.conf";
    // The option comes from no settings file, so the file reported with it is empty.
    QTest::newRow("--datei before the user's and the machine's")
        << "/tmp/x/andere.dat" << QByteArray("Datendatei=/home/ich/meine.dat\n")
        << QByteArray("Datendatei=/srv/lehre/plan.dat\n") << None << "/tmp/x/andere.dat" << int(TDataFileChoice::Option)
        << "";
    // The test makes Dir/cwd the working folder, so "unter/a.dat" has to come back as the full
    // path Dir/cwd/unter/a.dat.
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
    QVERIFY(LayOut(Dir.filePath("bin/semtaro"), false, Nothing));
    const TMachine Machine_(Dir);
    // Tests for null and not for empty: an empty but non-null text would still make a file.
    if (!User.isNull())
        QVERIFY(WriteSettings(Dir.filePath("home-config/Semtaro/Semtaro.conf"), User));
    if (!Machine.isNull())
        QVERIFY(WriteSettings(Dir.filePath("etc-xdg/Semtaro/Semtaro.conf"), Machine));
    if (!SecondMachine.isNull())
        QVERIFY(WriteSettings(Dir.filePath("etc-xdg-2/Semtaro/Semtaro.conf"), SecondMachine));
    QVERIFY(QDir().mkpath(Dir.filePath("cwd")));
    // The working folder belongs to the whole process. It is put back straight after the choice,
    // before the comparisons, because a failing QCOMPARE leaves the function at once and later
    // tests would start in a removed folder.
    const QString Before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Dir.filePath("cwd")));

    const TDataFileChoice Choice = ChooseDataFile(QFile::encodeName(Option).toStdString());
    QVERIFY(QDir::setCurrent(Before));
    const QString Path = QFile::decodeName(QByteArray::fromStdString(Choice.Path));
    // For example, "bin/options.dat" becomes Dir/bin/options.dat, while "/srv/zwei.dat" stays as
    // it is.
    QCOMPARE(Path, Expected.startsWith('/') ? Expected : Dir.filePath(Expected));
    QCOMPARE(int(Choice.Source), Source);
    QCOMPARE(QFile::decodeName(QByteArray::fromStdString(Choice.SettingsFile)),
             SettingsFile.isEmpty() ? QString() : Dir.filePath(SettingsFile));
    // Choosing writes nothing.
    QVERIFY(!QFileInfo::exists(Dir.filePath("bin/options.dat")));
    // The user's configuration folder may exist just when the test wrote a file into it; looking
    // up the setting must not create it.
    QCOMPARE(QFileInfo::exists(Dir.filePath("home-config")), !User.isNull());
}

// `semtaro datendatei` as the user runs it: shows the file and where the choice comes from, keeps a path
// as the user's choice over the machine's, and forgets it again.
void TstDataPlace::choiceMadeAndForgottenByTheCommand()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    // home-config is left out on purpose: storing the choice further down has to create that
    // folder and the file in it.
    QVERIFY(QDir().mkpath(Dir.filePath("home")));
    const QString MachineFile = Dir.filePath("etc-xdg/Semtaro/Semtaro.conf");
    const QString UserFile = Dir.filePath("home-config/Semtaro/Semtaro.conf");
    QVERIFY(WriteSettings(MachineFile, "[General]\nDatendatei=/srv/lehre/plan.dat\n"));

    // Without a path the command shows the choice: the file on the first line, where it comes from
    // on the second.
    TProgramRun Run = RunIn(Dir, {"datendatei"});
    QCOMPARE(Run.Code, 0);
    QCOMPARE(
        Run.Out,
        QStringLiteral("/srv/lehre/plan.dat\ndie Wahl für alle Benutzer dieses Rechners, in „%1“\n").arg(MachineFile));

    // The relative path is resolved against the working folder Dir and printed in full, together
    // with the settings file that now holds it.
    Run = RunIn(Dir, {"datendatei", "meine/plan.dat"});
    QCOMPARE(Run.Code, 0);
    const QString Mine = Dir.filePath("meine/plan.dat");
    QCOMPARE(Run.Out, QStringLiteral("%1\nIhre Wahl, in „%2“\n").arg(Mine, UserFile));
    QVERIFY(QFileInfo::exists(UserFile));
    // Nothing else is made: the file comes with the first save.
    QVERIFY(!QFileInfo::exists(Dir.filePath("meine")));

    // A new process, so the path can come from nowhere but the settings file written by the run
    // before.
    Run = RunIn(Dir, {"datendatei"});
    QCOMPARE(Run.Out, QStringLiteral("%1\nIhre Wahl, in „%2“\n").arg(Mine, UserFile));
    Run = RunIn(Dir, {"datendatei", "--datei", "x.dat"});
    QCOMPARE(Run.Out, QStringLiteral("%1\ngewählt mit --datei\n").arg(Dir.filePath("x.dat")));

    // Prints the choice that holds after forgetting, which is the machine's again.
    Run = RunIn(Dir, {"datendatei", "--vergessen"});
    QCOMPARE(Run.Code, 0);
    QVERIFY(Run.Out.startsWith("/srv/lehre/plan.dat\n"));
    QVERIFY(!QString::fromUtf8(ReadAllBytes(UserFile)).contains("Datendatei"));

    // Wrong use changes nothing.
    QVERIFY(QDir().mkpath(Dir.filePath("ordner")));
    Run = RunIn(Dir, {"datendatei", "ordner"});
    QCOMPARE(Run.Code, 2);
    QVERIFY2(Run.Err.contains("ist ein Ordner"), qPrintable(Run.Err));
    // Giving a path and forgetting the choice contradict each other, so the call is refused with
    // the same exit code.
    Run = RunIn(Dir, {"datendatei", "a.dat", "--vergessen"});
    QCOMPARE(Run.Code, 2);
    // Had one of the refused calls stored its path, that path below Dir would come first here
    // instead of the machine's.
    Run = RunIn(Dir, {"datendatei"});
    QVERIFY(Run.Out.startsWith("/srv/lehre/plan.dat\n"));
}

// The commands read the file the choice names.
void TstDataPlace::commandsWorkOnTheChosenFile()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    QVERIFY(QDir().mkpath(Dir.filePath("home")));
    QVERIFY(WriteAllBytes(Dir.filePath("geteilt.dat"), DataFileBytes(ThreeProfs())));
    QVERIFY(WriteSettings(Dir.filePath("etc-xdg/Semtaro/Semtaro.conf"),
                          "Datendatei=" + QFile::encodeName(Dir.filePath("geteilt.dat")) + "\n"));
    // No data file is named, so the names in the export can come only through the machine's
    // setting. plan.csv lands in Dir, the working folder.
    const TProgramRun Run = RunIn(Dir, {"export", "plan.csv"});
    QCOMPARE(Run.Code, 0);
    const QString Csv = QString::fromUtf8(ReadAllBytes(Dir.filePath("plan.csv")));
    for (const auto &Prof : ThreeProfs())
        QVERIFY2(Csv.contains(QString::fromLatin1(Prof.Name)), qPrintable(Csv));
}

// The status bar names the data file when it is not the usual one, with the whole path as its tooltip.
void TstDataPlace::windowNamesAnotherFileInTheStatusBar_data()
{
    QTest::addColumn<QString>("Folder");
    // Empty stands for the usual name, options.dat, and is handed to the form as empty.
    QTest::addColumn<QString>("FileName");
    QTest::addColumn<bool>("Shown");
    QTest::newRow("the usual place") << "bin"
                                     << "" << false;
    // Either a different folder or a different name is enough for the label to show.
    QTest::newRow("the usual folder, another name") << "bin"
                                                    << "andere.dat" << true;
    QTest::newRow("another folder, the usual name") << "geteilt"
                                                    << "" << true;
    // Long enough that the label has to shorten the path to keep within its width.
    QTest::newRow("a long path") << "ein/sehr/langer/pfad/zu/einem/gemeinsamen/laufwerk/der/abteilung"
                                 << "plan.dat" << true;
}

void TstDataPlace::windowNamesAnotherFileInTheStatusBar()
{
    QFETCH(QString, Folder);
    QFETCH(QString, FileName);
    QFETCH(bool, Shown);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    QVERIFY(LayOut(Dir.filePath("bin/semtaro"), false, Nothing));
    // Makes Dir/bin the usual place, against which the form compares the folder it is given.
    const TMachine Machine(Dir);
    QVERIFY(QDir().mkpath(Dir.filePath(Folder)));
    const QString Path = Dir.filePath(Folder + "/" + (FileName.isEmpty() ? "options.dat" : FileName));
    QVERIFY(WriteAllBytes(Path, DataFileBytes(ThreeProfs())));
    QStringList Errors;
    const TErrorBoxGuard ErrorBox([&Errors](const QString &, const QString &Text) { Errors << Text; });

    // The folder is passed with a trailing slash and apart from the name; the third member stays
    // at its default.
    TMainForm Form(TMainStart{
        QFile::encodeName(Dir.filePath(Folder) + "/").toStdString(), QFile::encodeName(FileName).toStdString(), {}});
    // isVisible() is true only once the window itself is shown, so this must come before the check
    // of the label.
    Form.show();
    QCOMPARE(Errors, QStringList());
    QCOMPARE(Form.ListView1->model()->rowCount(), 3);
    QCOMPARE(Form.PlaceLabel->isVisible(), Shown);
    if (Shown) {
        QCOMPARE(Form.PlaceLabel->toolTip(), Path);
        QVERIFY(Form.PlaceLabel->text().startsWith("Datendatei: "));
        // However the path is shortened, the file name at its end has to stay readable; the
        // tooltip holds the rest.
        QVERIFY(Form.PlaceLabel->text().endsWith(QFileInfo(Path).fileName()));
        QVERIFY(Form.PlaceLabel->width() <= 400);
    }
    // Saves go to the chosen file.
    auto Profs = ThreeProfs();
    // Matches row 0, deleted below.
    Profs.removeFirst();
    const TQuestionGuard Yes([](const QString &, const QString &) { return int(platform::idYes); });
    Form.ListView1->SetItemIndex(0);
    Form.DelBtnClick();
    QCOMPARE(ReadAllBytes(Path), DataFileBytes(Profs));
    // In the first row the chosen file is the usual one and may exist; in the others nothing may
    // appear there.
    QVERIFY(Path == Dir.filePath("bin/options.dat") || !QFileInfo::exists(Dir.filePath("bin/options.dat")));
}

// Provides main() with an application object, which the widgets need. The moc file has to be
// included because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TstDataPlace)
#include "tst_dataplace.moc"
