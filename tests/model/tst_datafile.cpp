// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Errors.h"
#include "model/ModelMemory.h"
#include "platform/ErrorText.h"
#include "system/MemoryLimit.h"
#include "tests/model/FailingAllocator.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A model with the state of the data file it was loaded from and saved to, as the main window holds it.
struct TFileModel : TModelFixture
{
    TDataFileState File;
};

std::string ProgDirOf(const QTemporaryDir &Dir)
{
    return (Dir.path() + "/").toStdString();
}

QString DataPath(const QString &Dir)
{
    return Dir + "/options.dat";
}

// Files left in the directory apart from the data file: temporary files or copies.
QStringList OtherFiles(const QString &Dir)
{
    QStringList Files = QDir(Dir).entryList(QDir::Files | QDir::Hidden);
    Files.removeAll("options.dat");
    return Files;
}

// The message of the error the load throws, behind "not preserved: " when the file may not be
// saved over, as datafile_tool prints it; "no error" when the load throws none.
QString LoadError(const QTemporaryDir &Dir, TFileModel &M)
{
    try {
        LoadDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
    } catch (const EDataFileNotPreserved &E) {
        return "not preserved: " + platform::ExceptionText(E);
    } catch (const EInOutError &E) {
        return platform::ExceptionText(E);
    }
    return "no error";
}

// Saves M into ProgDir; whether the save found another version there and kept it aside.
bool SaveFindsOtherVersion(const std::string &ProgDir, TFileModel &M)
{
    return !SaveDataFile(ProgDir, M.File, M.Profs, M.CurProf, M.CurFach).KeptAside.empty();
}

// Gives the file a time of its own, so that a rewrite within the clock's tick still has another.
bool SetOtherTime(const QString &Path)
{
    const timespec Times[2] = {{0, UTIME_OMIT}, {1234567890, 5}};
    return ::utimensat(AT_FDCWD, qPrintable(Path), Times, 0) == 0;
}

QByteArray ExampleFile()
{
    return QByteArray::fromHex("01000000"
                               "03000000416263"
                               "01000000"
                               "020000005879"
                               "00000000"
                               "01000000"
                               "d5070000"
                               "02000000");
}

// A file with most of what a data file can hold: umlauts as single bytes, empty abbreviations,
// a professor without subjects, odd stored values, and enough professors to need three blocks.
QByteArray VariedFile()
{
    QByteArray B = Le32(250);
    for (int I = 0; I < 250; ++I) {
        B += Counted("Prof. Dr. M\xfcller-L\xfc\xdf" + QByteArray::number(I));
        const int Faecher = I % 4;
        B += Le32(Faecher);
        for (int J = 0; J < Faecher; ++J) {
            B += FachEntry("Gr\xf6\xdf"
                           "e Analysis " +
                               QByteArray::number(J),
                           J % 2 ? "" : "GA" + QByteArray::number(J), J == 2 ? 7 : 1 + (I + J) % 2, 1990 + I % 40,
                           1 + J);
        }
    }
    return B;
}

// Makes a file of Size bytes that begins with Head and holds zeros behind it, as a hole that takes
// no room on the disk.
bool WriteSparse(const QString &Path, const QByteArray &Head, qint64 Size)
{
    QFile F(Path);
    return F.open(QIODevice::WriteOnly) && F.write(Head) == Head.size() && F.resize(Size);
}

// The file type bits of what Path itself is, links not followed; 0 when there is nothing.
mode_t KindOf(const QString &Path)
{
    struct stat Info;
    return ::lstat(qPrintable(Path), &Info) == 0 ? Info.st_mode & S_IFMT : 0;
}

// Makes a node of the kind named at Path: "fifo", "device" (the zero device's numbers) or "socket".
// Returns the errno of a failure, 0 on success. The socket's descriptor is left open in SocketFd.
int MakeNode(const QString &Kind, const QString &Path, int &SocketFd)
{
    const QByteArray Name = Path.toLocal8Bit();
    int Result = -1;
    if (Kind == "fifo")
        Result = ::mkfifo(Name.constData(), 0600);
    else if (Kind == "device")
        Result = ::mknod(Name.constData(), S_IFCHR | 0600, makedev(1, 5));
    else if (Kind == "socket") {
        SocketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        if (SocketFd < 0 || Name.size() >= qsizetype(sizeof Address.sun_path))
            return errno ? errno : ENAMETOOLONG;
        std::memcpy(Address.sun_path, Name.constData(), size_t(Name.size()));
        Result = ::bind(SocketFd, reinterpret_cast<sockaddr *>(&Address), sizeof Address);
    }
    return Result == 0 ? 0 : errno;
}

} // namespace

class TstDataFile : public QObject
{
    Q_OBJECT

private slots:
    void exampleFileIsThirtySevenBytes()
    {
        QTemporaryDir Dir;
        TFileModel M;
        M.AddProf("Abc", {{"Xy", "", 1, 2005, 2}});
        SaveDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
        QByteArray Saved = ReadAllBytes(DataPath(Dir.path()));
        QCOMPARE(Saved.size(), 37);
        QCOMPARE(Saved.toHex(' '), ExampleFile().toHex(' '));

        TFileModel Loaded;
        LoadDataFile(ProgDirOf(Dir), Loaded.File, Loaded.Profs, Loaded.CurProf, Loaded.CurFach);
        QCOMPARE(Loaded.Describe(), (QStringList{"P Abc", "  F Xy||1|2005|2"}));
    }

    void emptyModelSavesFourZeroBytes()
    {
        QTemporaryDir Dir;
        TFileModel M;
        SaveDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
        QCOMPARE(ReadAllBytes(DataPath(Dir.path())), QByteArray(4, '\0'));
    }

    void roundTripIsByteIdentical()
    {
        QTemporaryDir Dir;
        const QByteArray Original = VariedFile();
        QVERIFY(WriteAllBytes(DataPath(Dir.path()), Original));
        TFileModel M;
        LoadDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
        QCOMPARE(M.Profs.Count(), 250u);
        QCOMPARE(M.Profs.AllocSize(), std::uint32_t(300 * sizeof(TProfRec)));
        const QStringList Lines = M.Describe();
        QCOMPARE(Lines.first(), QString::fromLatin1("P Prof. Dr. M\xfcller-L\xfc\xdf"
                                                    "0"));
        QCOMPARE(Lines.at(1), QString::fromLatin1("P Prof. Dr. M\xfcller-L\xfc\xdf"
                                                  "1"));
        QCOMPARE(Lines.at(2), QString::fromLatin1("  F Gr\xf6\xdf"
                                                  "e Analysis 0|GA0|2|1991|1"));
        QCOMPARE(Lines.at(4), QString::fromLatin1("  F Gr\xf6\xdf"
                                                  "e Analysis 0|GA0|1|1992|1"));
        QCOMPARE(Lines.at(5), QString::fromLatin1("  F Gr\xf6\xdf"
                                                  "e Analysis 1||2|1992|2"));

        QVERIFY(QFile::remove(DataPath(Dir.path())));
        SaveDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
        QCOMPARE(ReadAllBytes(DataPath(Dir.path())), Original);
    }

    // What a loaded file turns into, and what the next save writes of it.
    void loadKeepsWhatTheCountsCallFor_data()
    {
        QTest::addColumn<QByteArray>("File");
        QTest::addColumn<QStringList>("Model");
        QTest::addColumn<QByteArray>("SavedAgain");

        const QByteArray Junk("\x07\x00\x00\x00garbage", 11);
        QTest::newRow("professor count 0 ignores the rest") << Le32(0) + Junk << QStringList{} << Le32(0);
        QTest::newRow("negative professor count ignores the rest") << Le32(-3) + Junk << QStringList{} << Le32(0);
        QTest::newRow("negative subject count reads the next professor")
            << Le32(2) + Counted("A") + Le32(-1) + Counted("B") + Le32(0) << QStringList{"P A", "P B"}
            << Le32(2) + Counted("A") + Le32(0) + Counted("B") + Le32(0);
        QTest::newRow("bytes behind the last entry are dropped")
            << Le32(1) + Counted("A") + Le32(0) + Junk << QStringList{"P A"} << Le32(1) + Counted("A") + Le32(0);
        QTest::newRow("zero byte inside a string ends it")
            << Le32(1) + Counted(QByteArray("Ab\0cd", 5)) + Le32(1) + FachEntry(QByteArray("X\0Y", 3), "K", 1, 2000, 2)
            << QStringList{"P Ab", "  F X|K|1|2000|2"}
            << Le32(1) + Counted("Ab") + Le32(1) + FachEntry("X", "K", 1, 2000, 2);
        const QByteArray Odd = Le32(1) + Counted("") + Le32(3) + FachEntry("", "", 0, INT32_MIN, INT32_MAX) +
                               FachEntry("a", " ", -7, -1, 0) + FachEntry("b", "c", 99, 9999, -5);
        QTest::newRow("stored values are taken unchecked")
            << Odd << QStringList{"P ", "  F ||0|-2147483648|2147483647", "  F a| |-7|-1|0", "  F b|c|99|9999|-5"}
            << Odd;
    }
    void loadKeepsWhatTheCountsCallFor()
    {
        QFETCH(QByteArray, File);
        QFETCH(QStringList, Model);
        QFETCH(QByteArray, SavedAgain);
        QTemporaryDir Dir;
        QVERIFY(WriteAllBytes(DataPath(Dir.path()), File));
        TFileModel M;
        LoadDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
        QCOMPARE(M.Describe(), Model);
        SaveDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
        QCOMPARE(ReadAllBytes(DataPath(Dir.path())).toHex(' '), SavedAgain.toHex(' '));
    }

    void missingFileLoadsNothingAndFirstSaveCreatesIt()
    {
        QTemporaryDir Dir;
        TFileModel M;
        LoadDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
        QCOMPARE(M.Profs.Count(), 0u);
        QVERIFY(OtherFiles(Dir.path()).isEmpty());
        M.AddProf("Abc", {{"Xy", "", 1, 2005, 2}});
        SaveDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
        QCOMPARE(ReadAllBytes(DataPath(Dir.path())), ExampleFile());
        QVERIFY(OtherFiles(Dir.path()).isEmpty());
    }

    // Cut a valid file at every byte: the load keeps exactly the professors and subjects that were
    // read completely, copies the file aside unchanged, and a later save leaves that copy alone.
    void truncatedFileKeepsCompletePrefixAndIsCopiedAside()
    {
        QByteArray Full = Le32(2);
        QList<QPair<int, QString>> Ends; // byte offset at which an item is complete, and its line
        auto Add = [&](const QByteArray &Part, const QString &Line = {}) {
            Full += Part;
            if (!Line.isEmpty())
                Ends << qMakePair(int(Full.size()), Line);
        };
        Add(Counted("Prof. Abc"), "P Prof. Abc");
        Add(Le32(2));
        Add(FachEntry("Xy", "", 1, 2005, 2), "  F Xy||1|2005|2");
        Add(FachEntry("Zw", "Z", 2, 2006, 3), "  F Zw|Z|2|2006|3");
        Add(Counted("Prof. D\xe9"), QString::fromLatin1("P Prof. D\xe9"));
        Add(Le32(1));
        Add(FachEntry("Uv", "U", 1, 2007, 1), "  F Uv|U|1|2007|1");

        for (int Cut = 0; Cut < Full.size(); ++Cut) {
            const QByteArray Part = Full.left(Cut);
            QTemporaryDir Dir;
            QVERIFY(WriteAllBytes(DataPath(Dir.path()), Part));
            TFileModel M;
            const QString Message = LoadError(Dir, M);
            QVERIFY2(Message.startsWith("Read beyond end of file. Die Datendatei wurde unverändert nach "),
                     qPrintable(QString("cut %1: %2").arg(Cut).arg(Message)));

            QStringList Expected;
            for (const auto &End : Ends)
                if (End.first <= Cut)
                    Expected << End.second;
            QCOMPARE(M.Describe(), Expected);

            const QStringList Copies = OtherFiles(Dir.path());
            QCOMPARE(Copies.size(), 1);
            const QString CopyPath = Dir.path() + "/" + Copies.first();
            QVERIFY(Message.endsWith("„" + CopyPath + "“ kopiert"));
            QVERIFY(Copies.first().startsWith("options.dat.damaged-"));
            QCOMPARE(ReadAllBytes(CopyPath), Part);
            QCOMPARE(ReadAllBytes(DataPath(Dir.path())), Part);

            // The user goes on and the program saves: the copy stays as it was.
            M.AddProf("Neu");
            SaveDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
            QCOMPARE(ReadAllBytes(CopyPath), Part);
            TFileModel Reloaded;
            LoadDataFile(ProgDirOf(Dir), Reloaded.File, Reloaded.Profs, Reloaded.CurProf, Reloaded.CurFach);
            QCOMPARE(Reloaded.Describe(), Expected + QStringList{"P Neu"});
        }
    }

    // A damaged file found again at the next start is not copied again while an identical copy is
    // there; the message names that copy. A file damaged otherwise gets a copy of its own.
    void damagedFileIsCopiedOnceForTheSameBytes_data()
    {
        QTest::addColumn<QByteArray>("First");
        QTest::addColumn<QByteArray>("Second");
        QTest::addColumn<int>("Copies");
        QTest::newRow("same bytes again") << Le32(1) << Le32(1) << 1;
        QTest::newRow("other bytes of the same size") << Le32(1) << Le32(2) << 2;
        QTest::newRow("longer file beginning with the same bytes") << Le32(1) << Le32(1) + Counted("A") << 2;
    }
    void damagedFileIsCopiedOnceForTheSameBytes()
    {
        QFETCH(QByteArray, First);
        QFETCH(QByteArray, Second);
        QFETCH(int, Copies);
        QTemporaryDir Dir;
        QStringList Messages;
        for (const QByteArray &Bytes : {First, Second}) {
            QVERIFY(WriteAllBytes(DataPath(Dir.path()), Bytes));
            TFileModel M;
            Messages << LoadError(Dir, M);
        }
        const QStringList Files = OtherFiles(Dir.path());
        QCOMPARE(Files.size(), Copies);
        // Each message names the copy that holds the bytes just read.
        const QByteArrayList Read{First, Second};
        for (int I = 0; I < 2; ++I) {
            const QString Copy = Messages[I].section(u'„', 1, 1).section(u'“', 0, 0);
            QVERIFY2(Files.contains(QFileInfo(Copy).fileName()), qPrintable(Messages[I]));
            QCOMPARE(ReadAllBytes(Copy), Read[I]);
        }
        QCOMPARE(Messages[0] == Messages[1], Copies == 1);
    }

    void badStringLengthIsAnError_data()
    {
        QTest::addColumn<QByteArray>("File");
        QTest::addColumn<QString>("Message");
        QTest::newRow("negative length") << Le32(1) + Le32(-1) + QByteArray(16, 'x')
                                         << "Ungültige Textlänge -1 in der Datendatei";
        QTest::newRow("length beyond the file")
            << Le32(1) + Le32(INT32_MAX) + QByteArray("abc") << "Read beyond end of file";
        QTest::newRow("subject length beyond the file")
            << Le32(1) + Counted("A") + Le32(1) + Le32(1000000) + QByteArray(10, 'y') << "Read beyond end of file";
    }
    void badStringLengthIsAnError()
    {
        QFETCH(QByteArray, File);
        QFETCH(QString, Message);
        QTemporaryDir Dir;
        QVERIFY(WriteAllBytes(DataPath(Dir.path()), File));
        TFileModel M;
        const QString Error = LoadError(Dir, M);
        QVERIFY2(Error.startsWith(Message + ". Die Datendatei wurde unverändert nach "), qPrintable(Error));
        QCOMPARE(ReadAllBytes(DataPath(Dir.path())), File);
    }

    // A file too large for the memory at hand cannot be read, nor copied aside from memory: nothing may
    // be saved over it. One whose bytes were read but whose records found no memory is kept aside.
    void loadWithoutMemory_data()
    {
        QTest::addColumn<int>("Granted");
        QTest::addColumn<bool>("Preserved");
        QTest::addColumn<QString>("Message");
        QTest::newRow("no memory for the reading buffer")
            << 0 << false
            << "not preserved: Die Datei „%1“ kann nicht gelesen werden: Zu wenig Arbeitsspeicher. Änderungen "
               "werden nicht darüber gespeichert";
        QTest::newRow("no memory for the first record")
            << 1 << true << "Zu wenig Arbeitsspeicher. Die Datendatei wurde unverändert nach „%1.damaged-";
        QTest::newRow("no memory for the first name")
            << 2 << true << "Zu wenig Arbeitsspeicher. Die Datendatei wurde unverändert nach „%1.damaged-";
    }
    void loadWithoutMemory()
    {
        QFETCH(int, Granted);
        QFETCH(bool, Preserved);
        QFETCH(QString, Message);
        QTemporaryDir Dir;
        QVERIFY(WriteAllBytes(DataPath(Dir.path()), ExampleFile()));
        TFailingAllocator Allocator;
        TFileModel M;
        TFailingAllocator::FailAfter = Granted;
        const QString Error = LoadError(Dir, M);
        TFailingAllocator::FailAfter = -1;
        QVERIFY2(Error.startsWith(Message.arg(DataPath(Dir.path()))), qPrintable(Error));
        QCOMPARE(M.Profs.Count(), 0u);
        // A block given for records that did not come is not kept: an empty array has none.
        QCOMPARE(M.Profs.AllocSize(), 0u);
        QCOMPARE(ReadAllBytes(DataPath(Dir.path())), ExampleFile());
        const QStringList Copies = OtherFiles(Dir.path());
        QCOMPARE(Copies.size(), Preserved ? 1 : 0);
        if (Preserved)
            QCOMPARE(ReadAllBytes(Dir.path() + "/" + Copies.first()), ExampleFile());
    }

    // What is not a regular file is neither read nor replaced: the load refuses it at once, so
    // that no save may go over it, and a save that is tried anyway leaves it as it is. A link that
    // names no file yet gets the file created where it points, when that folder exists.
    void fileKindsThatAreNotRead_data()
    {
        QTest::addColumn<QString>("Kind");
        QTest::addColumn<bool>("ThroughLink");
        QTest::addColumn<QString>("LoadCause");
        QTest::addColumn<QString>("SaveCause");
        const QString Pipe = "Das ist keine gewöhnliche Datei, sondern eine Pipe";
        const QString Device = "Das ist keine gewöhnliche Datei, sondern ein Gerät";
        const QString Socket = "Das ist keine gewöhnliche Datei, sondern ein Socket";
        QTest::newRow("named pipe") << "fifo" << false << Pipe << Pipe;
        QTest::newRow("link to a named pipe") << "fifo" << true << Pipe << Pipe;
        QTest::newRow("character device") << "device" << false << Device << Device;
        QTest::newRow("link to a character device") << "device" << true << Device << Device;
        QTest::newRow("socket") << "socket" << false << Socket << Socket;
        QTest::newRow("link to a socket") << "socket" << true << Socket << Socket;
        QTest::newRow("dangling link into an existing folder") << "none" << true << ""
                                                               << "";
        QTest::newRow("dangling link into a missing folder") << "missing folder" << true << ""
                                                             << "No such file or directory";
    }
    void fileKindsThatAreNotRead()
    {
        QFETCH(QString, Kind);
        QFETCH(bool, ThroughLink);
        QFETCH(QString, LoadCause);
        QFETCH(QString, SaveCause);
        QTemporaryDir Dir;
        QVERIFY(QDir(Dir.path()).mkdir("things"));
        const QString Target = Dir.path() + (Kind == "missing folder" ? "/gone/options.dat" : "/things/options.dat");
        const QString Node = ThroughLink ? Target : DataPath(Dir.path());
        int SocketFd = -1;
        struct Closer
        {
            int &Fd;
            ~Closer()
            {
                if (Fd >= 0)
                    ::close(Fd);
            }
        } CloseSocket{SocketFd};
        if (Kind != "none" && Kind != "missing folder") {
            const int Error = MakeNode(Kind, Node, SocketFd);
            if (Error == EPERM && Kind == "device")
                QSKIP("making a device node needs root (CAP_MKNOD); the other kinds still run");
            QCOMPARE(Error, 0);
        }
        if (ThroughLink)
            QVERIFY(QFile::link(Target, DataPath(Dir.path())));
        const mode_t NodeKind = KindOf(Node);

        TFileModel M;
        QElapsedTimer Clock;
        Clock.start();
        const QString Error = LoadError(Dir, M);
        QVERIFY2(Clock.elapsed() < 1000, qPrintable(QString::number(Clock.elapsed())));
        if (LoadCause.isEmpty())
            QCOMPARE(Error, QString("no error"));
        else
            QCOMPARE(Error, QString("not preserved: Die Datei „%1“ kann nicht gelesen werden: %2. Änderungen werden "
                                    "nicht darüber gespeichert")
                                .arg(DataPath(Dir.path()), LoadCause));
        QCOMPARE(M.Profs.Count(), 0u);

        M.AddProf("A");
        Clock.restart();
        QString SaveError = "saved";
        try {
            SaveDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
        } catch (const EInOutError &E) {
            SaveError = platform::ExceptionText(E);
        }
        QVERIFY(Clock.elapsed() < 1000);
        // Whatever was there stays, of the same kind; the link stays a link.
        if (ThroughLink)
            QCOMPARE(KindOf(DataPath(Dir.path())), mode_t(S_IFLNK));
        if (SaveCause.isEmpty()) {
            QCOMPARE(SaveError, QString("saved"));
            QCOMPARE(ReadAllBytes(Target), Le32(1) + Counted("A") + Le32(0));
        } else {
            QCOMPARE(SaveError,
                     QString("Die Datei „%1“ kann nicht gespeichert werden: %2").arg(DataPath(Dir.path()), SaveCause));
            QCOMPARE(KindOf(Node), NodeKind);
        }
        QCOMPARE(Entries(Dir.path() + "/things"),
                 ThroughLink && Kind != "missing folder" ? QStringList{"options.dat"} : QStringList{});
        QCOMPARE(OtherFiles(Dir.path()), QStringList{});
    }

    // Counts far beyond what the file holds, and a large file of zeros behind a small model, cost
    // time and memory by what the load makes of them, not by what the counts or the size say. A
    // damaged file is still copied aside, as a file with holes where it has zeros.
    void hugeCountsAndLargeFilesLoadQuickly_data()
    {
        QTest::addColumn<QByteArray>("Head");
        QTest::addColumn<qint64>("Size");
        QTest::addColumn<QString>("Message");
        QTest::addColumn<int>("Profs");
        QTest::addColumn<int>("Faecher");
        const qint64 MB = 1 << 20;
        const QByteArray OneProf = Le32(1) + Counted("Abc") + Le32(1) + FachEntry("Xy", "", 1, 2005, 2);
        QTest::newRow("subject count 2^31-1 before 16 MB of zeros")
            << Le32(1) + Counted("A") + Le32(INT32_MAX) << 16 * MB << "Read beyond end of file" << 1
            << int((16 * MB - 13) / 20);
        QTest::newRow("professor count 2^31-1 before 256 MB of zeros")
            << Le32(INT32_MAX) << 256 * MB << "too big" << 0 << 0;
        QTest::newRow("small model before 3 GB of zeros") << OneProf << 3072 * MB << "" << 1 << 1;
    }
    void hugeCountsAndLargeFilesLoadQuickly()
    {
        QFETCH(QByteArray, Head);
        QFETCH(qint64, Size);
        QFETCH(QString, Message);
        QFETCH(int, Profs);
        QFETCH(int, Faecher);
        QTemporaryDir Dir;
        QVERIFY(WriteSparse(DataPath(Dir.path()), Head, Size));
        // A machine that allows the model 1 GiB: the empty professors of 256 MB would take more.
        const sys::TModelMemoryLimitGuard Limit(std::uint64_t(1) << 30);
        TFileModel M;
        QElapsedTimer Clock;
        Clock.start();
        const QString Error = LoadError(Dir, M);
        // Generous enough for a sanitizer build; before, none of these opened within minutes.
        QVERIFY2(Clock.elapsed() < 10000, qPrintable(QString::number(Clock.elapsed())));
        QCOMPARE(int(M.Profs.Count()), Profs);
        if (Profs > 0) {
            M.Profs.Select(Profs - 1);
            QCOMPARE(int(M.CurProf->Faecher->Count()), Faecher);
            QCOMPARE(M.CurProf->Faecher->AllocSize(), std::uint32_t((Faecher + 99) / 100 * 100 * sizeof(TFachRec)));
            QCOMPARE(M.Profs.AllocSize(), std::uint32_t((Profs + 99) / 100 * 100 * sizeof(TProfRec)));
        }
        if (Message.isEmpty()) {
            QCOMPARE(Error, QString("no error"));
            QCOMPARE(OtherFiles(Dir.path()), QStringList{});
            return;
        }
        if (Message == "too big") {
            // Too big for the machine is not damaged: no copy, and no save over it.
            QCOMPARE(Error, "not preserved: Die Datei „" + DataPath(Dir.path()) +
                                "“ ist zu groß für diesen Rechner: ihr Inhalt bräuchte mehr als die 1.024 MB "
                                "Arbeitsspeicher, die er dem Programm erlaubt. Sie wird nicht geöffnet, und nichts "
                                "wird darüber gespeichert");
            QCOMPARE(OtherFiles(Dir.path()), QStringList{});
            return;
        }
        QVERIFY2(Error.startsWith(Message + ". Die Datendatei wurde unverändert nach „"), qPrintable(Error));
        const QStringList Copies = OtherFiles(Dir.path());
        QCOMPARE(Copies.size(), 1);
        const QString Copy = Dir.path() + "/" + Copies.first();
        QCOMPARE(QFileInfo(Copy).size(), Size);
        QFile CopyFile(Copy);
        QVERIFY(CopyFile.open(QIODevice::ReadOnly));
        QCOMPARE(CopyFile.read(Head.size() + 64), Head + QByteArray(64, '\0'));
        struct stat Info;
        QVERIFY(::stat(qPrintable(Copy), &Info) == 0);
        QVERIFY2(Info.st_blocks * 512 < 2 << 20, qPrintable(QString::number(Info.st_blocks)));
    }

    // The load counts a file's model as the model counts itself, to the byte: a model saved while it
    // fits the limit exactly loads again, and the same file refuses one byte below, as too big, with
    // no copy and its bytes untouched. What the values of the professors would add is counted alike.
    void modelAtTheLimitLoadsAgain_data()
    {
        QTest::addColumn<int>("Profs");
        QTest::addColumn<int>("Faecher");
        QTest::addColumn<QByteArray>("Name");
        QTest::newRow("one professor without subjects") << 1 << 0 << QByteArray("Prof. A");
        QTest::newRow("one professor with a second block of subjects") << 1 << 150 << QByteArray("Prof. B");
        QTest::newRow("a thousand professors, one subject each") << 1000 << 1 << QByteArray("Dr. C");
        QTest::newRow("empty names and abbreviations") << 20 << 3 << QByteArray();
    }
    void modelAtTheLimitLoadsAgain()
    {
        QFETCH(int, Profs);
        QFETCH(int, Faecher);
        QFETCH(QByteArray, Name);
        QTemporaryDir Dir;
        TFileModel M;
        std::uint64_t ValuesMemory = 0;
        for (int I = 0; I < Profs; ++I) {
            TProfValues Prof{(Name + (Name.isEmpty() ? "" : " " + QByteArray::number(I))).toStdString(), {}};
            for (int J = 0; J < Faecher; ++J)
                Prof.Faecher.push_back(
                    {Name.isEmpty() ? "" : "Fach " + std::to_string(J), Name.isEmpty() ? "" : "F", 1, 2026, 2});
            ValuesMemory += ProfMemory(Prof);
            ::AddProf(M.Profs, M.CurProf, M.CurFach, Prof.Name, Prof.Faecher);
        }
        const std::uint64_t Need = ModelMemory(M.Profs);
        QCOMPARE(ValuesMemory, Need);
        {
            const sys::TModelMemoryLimitGuard Limit(Need);
            QVERIFY_THROWS_NO_EXCEPTION(CheckModelMemory(Need, std::uint64_t(Profs), EModelTooBig::ChangeNotMade));
            SaveDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
            TFileModel Loaded;
            QCOMPARE(LoadError(Dir, Loaded), QString("no error"));
            QCOMPARE(int(Loaded.Profs.Count()), Profs);
            QCOMPARE(ModelMemory(Loaded.Profs), Need);
        }
        const QByteArray Saved = ReadAllBytes(DataPath(Dir.path()));
        const sys::TModelMemoryLimitGuard Limit(Need - 1);
        QVERIFY_THROWS_EXCEPTION(EModelTooBig,
                                 CheckModelMemory(Need, std::uint64_t(Profs), EModelTooBig::ChangeNotMade));
        TFileModel Loaded;
        const QString Error = LoadError(Dir, Loaded);
        QVERIFY2(
            Error.startsWith("not preserved: Die Datei „" + DataPath(Dir.path()) + "“ ist zu groß für diesen Rechner"),
            qPrintable(Error));
        QCOMPARE(Loaded.Profs.Count(), 0u);
        QCOMPARE(OtherFiles(Dir.path()), QStringList{});
        QCOMPARE(ReadAllBytes(DataPath(Dir.path())), Saved);
    }

    // The same files loaded by a process of its own, whose peak memory stays far below the file's size.
    void largeFilesTakeLittleMemory_data()
    {
        QTest::addColumn<QByteArray>("Head");
        QTest::addColumn<qint64>("Size");
        QTest::addColumn<QString>("Output");
        const qint64 MB = 1 << 20;
        QTest::newRow("professor count 2^31-1 before 256 MB of zeros")
            << Le32(INT32_MAX) << 256 * MB << "not preserved: Die Datei „%1“ ist zu groß für diesen Rechner";
        QTest::newRow("small model before 3 GB of zeros")
            << Le32(1) + Counted("Abc") + Le32(0) << 3072 * MB << "loaded 1";
    }
    void largeFilesTakeLittleMemory()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than the limit this test sets");
#endif
        QFETCH(QByteArray, Head);
        QFETCH(qint64, Size);
        QFETCH(QString, Output);
        QTemporaryDir Dir;
        QVERIFY(WriteSparse(DataPath(Dir.path()), Head, Size));
        QProcess Tool;
        // A process whose address space is limited to 2 GiB: it allows the model 1 GiB.
        Tool.setChildProcessModifier([] {
            const rlimit Limit{rlim_t(2) << 30, rlim_t(2) << 30};
            ::setrlimit(RLIMIT_AS, &Limit);
        });
        Tool.start(qEnvironmentVariable("DATAFILE_TOOL"), {Dir.path(), "load"});
        QVERIFY(Tool.waitForFinished(30000));
        const QString Printed = QString::fromUtf8(Tool.readAllStandardOutput());
        QVERIFY2(Printed.startsWith(Output.contains("%1") ? Output.arg(DataPath(Dir.path())) : Output),
                 qPrintable(Printed));
        const QString Peak =
            QString::fromUtf8(Tool.readAllStandardError()).section("peak memory ", 1).section(' ', 0, 0);
        bool Number = false;
        const long KiB = Peak.toLong(&Number);
        QVERIFY2(Number && KiB > 0, qPrintable(Peak));
        QVERIFY2(KiB < 100 * 1024, qPrintable(Peak + " KiB"));
    }

    // A version of the file that something else put in place since the program last read or wrote
    // it is copied aside before the save replaces it, and the message after the save names the copy.
    // The same bytes under a new time are not another version.
    void otherVersionIsKeptAsideAtSave_data()
    {
        QTest::addColumn<QString>("Change");
        QTest::addColumn<bool>("Kept");
        QTest::newRow("another file put in its place") << "replace" << true;
        QTest::newRow("rewritten in place") << "rewrite" << true;
        QTest::newRow("rewritten in place with the same size") << "same size" << true;
        QTest::newRow("created where the load found none") << "create" << true;
        QTest::newRow("same bytes with a new time") << "touch" << false;
    }
    void otherVersionIsKeptAsideAtSave()
    {
        QFETCH(QString, Change);
        QFETCH(bool, Kept);
        QTemporaryDir Dir;
        const QString Path = DataPath(Dir.path());
        const QByteArray Ours = Le32(1) + Counted("A") + Le32(0);
        if (Change != "create")
            QVERIFY(WriteAllBytes(Path, Ours));
        TFileModel M;
        QCOMPARE(LoadError(Dir, M), QString("no error"));

        const QByteArray Theirs = Change == "same size" ? Le32(1) + Counted("B") + Le32(0)
                                  : Change == "touch"   ? Ours
                                                        : Le32(1) + Counted("Fremd") + Le32(0);
        if (Change == "replace") {
            QVERIFY(WriteAllBytes(Dir.path() + "/elsewhere", Theirs));
            QVERIFY(::rename(qPrintable(Dir.path() + "/elsewhere"), qPrintable(Path)) == 0);
        } else if (Change == "touch") {
            const timespec Times[2] = {{0, UTIME_OMIT}, {1234567890, 5}};
            QVERIFY(::utimensat(AT_FDCWD, qPrintable(Path), Times, 0) == 0);
        } else {
            QFile File(Path); // the same inode, its bytes written over
            QVERIFY(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(File.write(Theirs), Theirs.size());
        }

        M.AddProf("Neu");
        const TSaveResult Result = SaveDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
        const QString Message = Result.KeptAside.empty()
                                    ? "no message"
                                    : platform::KeptAsideOnSaveText(Path.toStdString(), Result.KeptAside);
        const QByteArray Saved = ReadAllBytes(Path);
        QCOMPARE(Saved.right(Counted("Neu").size() + 4), Counted("Neu") + Le32(0));
        const QStringList Copies = OtherFiles(Dir.path());
        if (!Kept) {
            QCOMPARE(Message, QString("no message"));
            QCOMPARE(Copies, QStringList{});
            return;
        }
        QCOMPARE(Copies.size(), 1);
        const QString Copy = Dir.path() + "/" + Copies.first();
        QVERIFY(Copies.first().startsWith("options.dat.changed-"));
        QCOMPARE(ReadAllBytes(Copy), Theirs);
        QCOMPARE(Message, QString("Gespeichert. Die Datei „%1“ war inzwischen außerhalb des Programms geändert "
                                  "worden; diese Fassung liegt jetzt unverändert in „%2“")
                              .arg(Path, Copy));
        QCOMPARE(QString::fromStdString(Result.KeptAside), Copy);

        // The next save replaces what this program wrote itself: no second copy, no message.
        const TSaveResult Again = SaveDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
        QVERIFY(Again.KeptAside.empty());
        QCOMPARE(OtherFiles(Dir.path()), Copies);
    }

    // The state knows the file, not the text of its path: a load through one string and a save
    // through another naming the same file find the same version, and a file changed by someone
    // else in between is kept aside whichever string the save uses.
    void versionIsTheFileNotThePathText_data()
    {
        QTest::addColumn<QString>("LoadVia"); // the folder as the load names it, in the test's folder
        QTest::addColumn<QString>("SaveVia");
        QTest::addColumn<bool>("ChangedElsewhere");
        QTest::newRow("same string") << "dir/"
                                     << "dir/" << false;
        QTest::newRow("load through ./, save plain") << "dir/./"
                                                     << "dir/" << false;
        QTest::newRow("load plain, save through ../dir/") << "dir/"
                                                          << "dir/../dir/" << false;
        QTest::newRow("load through a link to the folder") << "link/"
                                                           << "dir/" << false;
        QTest::newRow("changed, same string") << "dir/"
                                              << "dir/" << true;
        QTest::newRow("changed, load through ./, save plain") << "dir/./"
                                                              << "dir/" << true;
        QTest::newRow("changed, load plain, save through ../dir/") << "dir/"
                                                                   << "dir/../dir/" << true;
    }
    void versionIsTheFileNotThePathText()
    {
        QFETCH(QString, LoadVia);
        QFETCH(QString, SaveVia);
        QFETCH(bool, ChangedElsewhere);
        QTemporaryDir Temp;
        const QString Dir = Temp.path() + "/dir";
        QVERIFY(QDir().mkdir(Dir));
        QVERIFY(QFile::link(Dir, Temp.path() + "/link"));
        QVERIFY(WriteAllBytes(DataPath(Dir), Le32(1) + Counted("A") + Le32(0)));
        TFileModel M;
        LoadDataFile((Temp.path() + "/" + LoadVia).toStdString(), M.File, M.Profs, M.CurProf, M.CurFach);
        const QByteArray Theirs = Le32(1) + Counted("B") + Le32(0);
        if (ChangedElsewhere)
            QVERIFY(WriteAllBytes(DataPath(Dir), Theirs) && SetOtherTime(DataPath(Dir)));
        M.AddProf("Neu");
        QCOMPARE(SaveFindsOtherVersion((Temp.path() + "/" + SaveVia).toStdString(), M), ChangedElsewhere);
        const QStringList Copies = OtherFiles(Dir);
        QCOMPARE(Copies.size(), ChangedElsewhere ? 1 : 0);
        if (ChangedElsewhere) {
            QVERIFY(Copies.first().startsWith("options.dat.changed-"));
            QCOMPARE(ReadAllBytes(Dir + "/" + Copies.first()), Theirs);
        }
        QCOMPARE(ReadAllBytes(DataPath(Dir)), Le32(2) + Counted("A") + Le32(0) + Counted("Neu") + Le32(0));
    }

    // The hash of what was read covers the bytes behind the last entry too, which the next save
    // drops: other bytes there, at the same size, make another version; the same bytes under a new
    // time do not.
    void bytesBehindTheEntriesCount_data()
    {
        QTest::addColumn<QByteArray>("Behind");
        QTest::addColumn<bool>("Kept");
        QTest::newRow("other bytes behind the entries") << QByteArray("zzzz") << true;
        QTest::newRow("the same bytes under a new time") << QByteArray("tail") << false;
    }
    void bytesBehindTheEntriesCount()
    {
        QFETCH(QByteArray, Behind);
        QFETCH(bool, Kept);
        QTemporaryDir Dir;
        const QString Path = DataPath(Dir.path());
        const QByteArray Entries = Le32(1) + Counted("A") + Le32(0);
        QVERIFY(WriteAllBytes(Path, Entries + "tail"));
        TFileModel M;
        QCOMPARE(LoadError(Dir, M), QString("no error"));
        QVERIFY(WriteAllBytes(Path, Entries + Behind) && SetOtherTime(Path));
        QCOMPARE(SaveFindsOtherVersion(ProgDirOf(Dir), M), Kept);
        const QStringList Copies = OtherFiles(Dir.path());
        QCOMPARE(Copies.size(), Kept ? 1 : 0);
        if (Kept)
            QCOMPARE(ReadAllBytes(Dir.path() + "/" + Copies.first()), Entries + Behind);
        QCOMPARE(ReadAllBytes(Path), Entries);
    }

    // Each state holds its own file: two models of two files save without copies, and a state
    // never takes another file for the one it read.
    void twoStatesDoNotMix()
    {
        QTemporaryDir DirA, DirB;
        QVERIFY(WriteAllBytes(DataPath(DirA.path()), Le32(1) + Counted("A") + Le32(0)));
        QVERIFY(WriteAllBytes(DataPath(DirB.path()), Le32(1) + Counted("B") + Le32(0)));
        TFileModel A, B;
        QCOMPARE(LoadError(DirA, A), QString("no error"));
        QCOMPARE(LoadError(DirB, B), QString("no error"));
        SaveDataFile(ProgDirOf(DirB), B.File, B.Profs, B.CurProf, B.CurFach);
        SaveDataFile(ProgDirOf(DirA), A.File, A.Profs, A.CurProf, A.CurFach);
        QCOMPARE(OtherFiles(DirA.path()), QStringList{});
        QCOMPARE(OtherFiles(DirB.path()), QStringList{});

        // A's state, handed a save of B's file, finds a version it does not know there.
        const TSaveResult Saved = SaveDataFile(ProgDirOf(DirB), A.File, A.Profs, A.CurProf, A.CurFach);
        const QStringList Copies = OtherFiles(DirB.path());
        QCOMPARE(Copies.size(), 1);
        QCOMPARE(QString::fromStdString(Saved.KeptAside), DirB.path() + "/" + Copies.first());
        QCOMPARE(ReadAllBytes(DirB.path() + "/" + Copies.first()), Le32(1) + Counted("B") + Le32(0));
    }

    // Neither readable nor to be copied: the load says that nothing may be saved over the file.
    void unreadableFileIsNotPreserved()
    {
        QTemporaryDir Dir;
        QVERIFY(QDir(Dir.path()).mkdir("options.dat"));
        TFileModel M;
        QCOMPARE(LoadError(Dir, M),
                 QString("not preserved: Die Datei „%1“ kann nicht gelesen werden: Is a directory. Änderungen werden "
                         "nicht darüber gespeichert")
                     .arg(DataPath(Dir.path())));
        QCOMPARE(M.Profs.Count(), 0u);
    }

    // A damaged file too large to be copied (here: beyond a file size limit, as on a full disk).
    void copyThatFailsIsNotPreserved()
    {
        QTemporaryDir Dir;
        QByteArray Damaged = Le32(3) + Counted("Prof. A") + Le32(0) + Counted(QByteArray(600, 'x'));
        Damaged.chop(1);
        QVERIFY(WriteAllBytes(DataPath(Dir.path()), Damaged));
        QProcess Tool;
        Tool.start(qEnvironmentVariable("DATAFILE_TOOL"), {Dir.path(), "load", "300"});
        QVERIFY(Tool.waitForFinished(30000));
        QCOMPARE(QString::fromLocal8Bit(Tool.readAllStandardOutput()).trimmed(),
                 QString("not preserved: Read beyond end of file. Die Datendatei konnte nicht beiseitegelegt werden "
                         "(File too large), darum werden Änderungen nicht darüber gespeichert"));
        QCOMPARE(OtherFiles(Dir.path()), QStringList{});
        QCOMPARE(ReadAllBytes(DataPath(Dir.path())), Damaged);
    }

    void newFileFollowsTheUmask()
    {
        QTemporaryDir Dir;
        const mode_t Old = ::umask(027);
        TFileModel M;
        try {
            SaveDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
        } catch (...) {
            ::umask(Old);
            throw;
        }
        ::umask(Old);
        struct stat Info;
        QVERIFY(::stat(qPrintable(DataPath(Dir.path())), &Info) == 0);
        QCOMPARE(Info.st_mode & 07777, mode_t(0640));
    }

    // A data file reached through a symbolic link is replaced where it lies; the link stays.
    void saveThroughSymbolicLinkKeepsLink()
    {
        QTemporaryDir Dir;
        QVERIFY(QDir(Dir.path()).mkdir("real"));
        const QString Target = Dir.path() + "/real/semtaro.dat";
        QVERIFY(WriteAllBytes(Target, Le32(0)));
        QVERIFY(QFile::link(Target, DataPath(Dir.path())));
        TFileModel M;
        M.AddProf("A");
        SaveDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
        QVERIFY(QFileInfo(DataPath(Dir.path())).isSymLink());
        QCOMPARE(ReadAllBytes(Target), Le32(1) + Counted("A") + Le32(0));
        QCOMPARE(QDir(Dir.path() + "/real").entryList(QDir::Files | QDir::Hidden), QStringList{"semtaro.dat"});
    }

    // A saved file and the copy of a damaged one both keep the data file's permission bits. The
    // modes differ from the private mode a new file is created with, so only a real copy of the
    // bits passes.
    void permissionBitsAreKept_data()
    {
        QTest::addColumn<bool>("Damaged");
        QTest::addColumn<int>("Mode");
        QTest::newRow("save, group may read") << false << 0640;
        QTest::newRow("save, others may read") << false << 0604;
        QTest::newRow("copy of a damaged file, group may read") << true << 0640;
        QTest::newRow("copy of a damaged file, others may read") << true << 0604;
    }

    void permissionBitsAreKept()
    {
        QFETCH(bool, Damaged);
        QFETCH(int, Mode);
        QTemporaryDir Dir;
        QVERIFY(WriteAllBytes(DataPath(Dir.path()), Damaged ? Le32(1) : Le32(0)));
        QVERIFY(::chmod(qPrintable(DataPath(Dir.path())), mode_t(Mode)) == 0);
        TFileModel M;
        QString Checked = DataPath(Dir.path());
        if (Damaged) {
            QVERIFY_THROWS_EXCEPTION(EInOutError, LoadDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach));
            const QStringList Copies = OtherFiles(Dir.path());
            QCOMPARE(Copies.size(), 1);
            Checked = Dir.path() + "/" + Copies.first();
        } else {
            M.AddProf("A");
            SaveDataFile(ProgDirOf(Dir), M.File, M.Profs, M.CurProf, M.CurFach);
            QCOMPARE(ReadAllBytes(Checked), Le32(1) + Counted("A") + Le32(0));
        }
        struct stat Info;
        QVERIFY(::stat(qPrintable(Checked), &Info) == 0);
        QCOMPARE(Info.st_mode & 07777, mode_t(Mode));
    }

    // Saves that cannot write report the file and the cause and leave the old file as it was.
    // Root may write anywhere, so the save runs as an unprivileged user when the tests run as root.
    void saveThatCannotWriteIsReported_data()
    {
        QTest::addColumn<bool>("HasFile");
        QTest::addColumn<int>("DirMode");
        QTest::addColumn<int>("FileMode");
        QTest::addColumn<QString>("Limit");
        QTest::addColumn<QString>("Cause");
        // Only permission cases need another user; the size limit binds root as well.
        QTest::newRow("directory without write permission") << true << 0555 << 0644 << ""
                                                            << "Permission denied";
        QTest::newRow("no file and no write permission") << false << 0555 << 0 << ""
                                                         << "Permission denied";
        QTest::newRow("read-only data file") << true << 0777 << 0444 << ""
                                             << "Permission denied";
        QTest::newRow("file size limit") << true << 0777 << 0644 << "200"
                                         << "File too large";
    }
    void saveThatCannotWriteIsReported()
    {
        QFETCH(bool, HasFile);
        QFETCH(int, DirMode);
        QFETCH(int, FileMode);
        QFETCH(QString, Limit);
        QFETCH(QString, Cause);
        QTemporaryDir Dir;
        const QByteArray Old = Le32(1) + Counted("Alt") + Le32(0);
        if (HasFile) {
            QVERIFY(WriteAllBytes(DataPath(Dir.path()), Old));
            QVERIFY(::chmod(qPrintable(DataPath(Dir.path())), FileMode) == 0);
        }
        QVERIFY(::chmod(qPrintable(Dir.path()), DirMode) == 0);

        QStringList Args{Dir.path(), "20"};
        if (!Limit.isEmpty())
            Args << Limit;
        QString Program = qEnvironmentVariable("DATAFILE_TOOL");
        QVERIFY(!Program.isEmpty());
        if (Limit.isEmpty() && ::geteuid() == 0) {
            Args = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", Program} + Args;
            Program = "setpriv";
        }
        QProcess Tool;
        Tool.start(Program, Args);
        QVERIFY(Tool.waitForFinished(30000));
        const QString Output = QString::fromLocal8Bit(Tool.readAllStandardOutput()).trimmed();
        ::chmod(qPrintable(Dir.path()), 0700);
        QCOMPARE(Tool.exitCode(), 1);
        QCOMPARE(Output, QString("Die Datei „%1“ kann nicht gespeichert werden: %2").arg(DataPath(Dir.path()), Cause));
        if (HasFile)
            QCOMPARE(ReadAllBytes(DataPath(Dir.path())), Old);
        else
            QVERIFY(!QFile::exists(DataPath(Dir.path())));
        QVERIFY(OtherFiles(Dir.path()).isEmpty());
    }

    // A real full disk: a small tmpfs, filled up, then a save that needs more room than is left.
    void fullDiskLeavesOldFile()
    {
        QTemporaryDir Dir;
        const QString Mount = Dir.path() + "/disk";
        QVERIFY(QDir().mkdir(Mount));
        if (::mount("tmpfs", qPrintable(Mount), "tmpfs", 0, "size=64k") != 0)
            QSKIP("cannot mount a tmpfs here (needs root); the file size limit case covers a failing write");
        struct Unmount
        {
            QString Path;
            ~Unmount() { ::umount(qPrintable(Path)); }
        } Guard{Mount};

        const std::string ProgDir = (Mount + "/").toStdString();
        {
            TFileModel Small;
            Small.AddProf("Alt", {{"Xy", "", 1, 2005, 2}});
            SaveDataFile(ProgDir, Small.File, Small.Profs, Small.CurProf, Small.CurFach);
        }
        const QByteArray Old = ReadAllBytes(DataPath(Mount));
        QFile Filler(Mount + "/filler");
        QVERIFY(Filler.open(QIODevice::WriteOnly));
        const QByteArray Block(4096, 'f');
        while (Filler.write(Block) == Block.size() && Filler.flush()) {
        }
        Filler.close();
        QVERIFY(Filler.size() > 0);
        QFile::resize(Mount + "/filler", Filler.size() - 8192); // room for a small file, not for the new one

        TFileModel Big;
        for (int I = 0; I < 400; ++I)
            Big.AddProf("Prof. Dr. Nummer " + QByteArray::number(I), {{"Fach", "F", 1, 2000, 2}});
        try {
            SaveDataFile(ProgDir, Big.File, Big.Profs, Big.CurProf, Big.CurFach);
            QFAIL("the save reported success on a full disk");
        } catch (const EInOutError &E) {
            QCOMPARE(
                platform::ExceptionText(E),
                QString("Die Datei „%1“ kann nicht gespeichert werden: No space left on device").arg(DataPath(Mount)));
        }
        QCOMPARE(ReadAllBytes(DataPath(Mount)), Old);
        QCOMPARE(QDir(Mount).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "options.dat"}));
    }
};

QTEST_APPLESS_MAIN(TstDataFile)
#include "tst_datafile.moc"
