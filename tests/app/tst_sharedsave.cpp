// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DataFile.h"
#include "model/DataFileFormat.h"
#include "model/DataFileState.h"
#include "model/ProfModel.h"
#include "output/ExportFile.h"
#include "system/FileError.h"
#include "system/NewFile.h"
#include "system/ReplacementFile.h"
#include "tests/support/DataFileBytes.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QDir>

#include <functional>
#include <stdexcept>
#include <sys/stat.h>

// The one way every file of the program is saved, on a drive that other machines share: a file server
// reached by SFTP (sshfs), made by tests/support/on_shared_drive.py, which runs this test. Each file is
// written through the mount (SEMTARO_SHARED_MOUNT) and checked as the server has it
// (SEMTARO_SHARED_SERVER): the new version beside the file, renamed over it, never the old file
// rewritten; the file's permission bits kept; on a full disk on the server, the old file left whole
// and nothing beside it, and the failure said.

namespace {

QString Mount(const QString &Name = {})
{
    return qEnvironmentVariable("SEMTARO_SHARED_MOUNT") + "/" + Name;
}

QString Server(const QString &Name = {})
{
    return qEnvironmentVariable("SEMTARO_SHARED_SERVER") + "/" + Name;
}

bool WriteServerFile(const QString &Path, const QByteArray &Bytes, mode_t Mode)
{
    return WriteAllBytes(Path, Bytes) && ::chmod(QFile::encodeName(Path).constData(), Mode) == 0;
}

struct stat StatOf(const QString &Path)
{
    struct stat Info
    {
    };
    ::stat(QFile::encodeName(Path).constData(), &Info);
    return Info;
}

const QList<TProfBytes> OldProfs{{"Prof. Dr. Alt", {{"Mathematik", "MA", 1, 2020, 2}}}};

// Profs, many of them: a file larger than the full disk can take.
QList<TProfBytes> NewProfs(int Count)
{
    QList<TProfBytes> Profs = OldProfs;
    for (int I = 0; I < Count; ++I)
        Profs.append({"Prof. Dr. Neu " + QByteArray::number(I), {{"Physik", "PH", 2, 2021, 4}}});
    return Profs;
}

// Writes Bytes (for "data file": the professors Profs) to Path through the writer named Writer. For
// "replacement", Between runs after the writing and before the rename.
void Save(const QString &Writer, const QString &Path, const QByteArray &Bytes, const QList<TProfBytes> &Profs,
          const std::function<void()> &Between = {})
{
    const std::string Name = QFile::encodeName(Path).toStdString();
    if (Writer == "replacement") {
        sys::TReplacementFile File(Name);
        File.Write(Bytes.toStdString());
        if (Between)
            Between();
        File.Commit();
    } else if (Writer == "export") {
        SaveFileSafely(Path, Bytes.toStdString());
    } else if (Writer == "data file") {
        // The file as read (its state says which version a save replaces), then the professors to save.
        TDataFileState State;
        {
            TProfModel Read;
            LoadDataFileAt(Name, State, Read.Profs, Read.CurProf, Read.CurFach);
        }
        TProfModel Model;
        const QByteArray Encoded = DataFileBytes(Profs);
        DecodeProfs(std::string_view(Encoded.constData(), std::size_t(Encoded.size())), Model.Profs, Model.CurFach);
        SaveDataFileAt(Name, State, Model.Profs, Model.CurProf, Model.CurFach);
    } else {
        sys::WriteNewFile(Name, Bytes.toStdString(), 0640);
    }
}

} // namespace

class TstSharedSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void replacedBesideAndRenamedOver_data();
    void replacedBesideAndRenamedOver();
    void fullDiskOnTheServerLeavesTheOldFile_data();
    void fullDiskOnTheServerLeavesTheOldFile();
};

void TstSharedSave::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("SEMTARO_SHARED_MOUNT") || qEnvironmentVariableIsEmpty("SEMTARO_SHARED_SERVER"))
        QSKIP("run by tests/support/on_shared_drive.py, which makes the shared drive");
    QVERIFY(QFileInfo(Mount("full")).isDir());
}

void TstSharedSave::replacedBesideAndRenamedOver_data()
{
    QTest::addColumn<QString>("Writer");
    QTest::addColumn<int>("Mode");

    for (const char *Writer : {"replacement", "export", "data file"})
        for (const int Mode : {0600, 0640, 0664})
            QTest::addRow("%s, bits %o", Writer, Mode) << QString::fromLatin1(Writer) << Mode;
}

void TstSharedSave::replacedBesideAndRenamedOver()
{
    QFETCH(QString, Writer);
    QFETCH(int, Mode);
    const QString Folder = QStringLiteral("replace-%1-%2").arg(QString(Writer).replace(' ', '-')).arg(Mode, 0, 8);
    QVERIFY(QDir().mkpath(Server(Folder)));
    const QString Name = Folder + "/target";
    const QByteArray Old = DataFileBytes(OldProfs);
    const QList<TProfBytes> Profs = NewProfs(3);
    const QByteArray New = DataFileBytes(Profs);
    QVERIFY(WriteServerFile(Server(Name), Old, mode_t(Mode)));
    const ino_t OldInode = StatOf(Server(Name)).st_ino;

    QStringList Between;
    Save(Writer, Mount(Name), New, Profs, [&] { Between = Entries(Server(Folder)); });

    QCOMPARE(ReadAllBytes(Server(Name)), New);
    QVERIFY2(StatOf(Server(Name)).st_ino != OldInode, "the new version is renamed over the file, not written into it");
    QCOMPARE(int(StatOf(Server(Name)).st_mode & 07777), Mode);
    if (Writer == "data file") {
        // The data file's save keeps the file it replaced as a version, beside it on the server too.
        QCOMPARE(Entries(Server(Folder)), (QStringList{"target", "target.versionen"}));
        const QStringList Versions = Entries(Server(Folder + "/target.versionen"));
        QCOMPARE(Versions.size(), 1);
        QCOMPARE(ReadAllBytes(Server(Folder + "/target.versionen/" + Versions.first())), Old);
    } else {
        QCOMPARE(Entries(Server(Folder)), QStringList{"target"});
    }
    if (Writer == "replacement") {
        QCOMPARE(Between.size(), 2);
        QCOMPARE(Between.first(), QStringLiteral("target"));
        QVERIFY2(sys::IsReplacementName(Between.last().toStdString(), "target"), qPrintable(Between.last()));
    }
    // What the other machines see through the drive at once.
    QCOMPARE(ReadAllBytes(Mount(Name)), New);
}

// The server's disk is full (a tmpfs of 64 KiB, filled): no save fits. Writes through SFTP may be
// answered late, so only a flush and a checked close see the failure: the save must fail, leave the
// old file whole, and leave nothing beside it.
void TstSharedSave::fullDiskOnTheServerLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("Writer");

    for (const char *Writer : {"replacement", "export", "data file", "new file"})
        QTest::newRow(Writer) << QString::fromLatin1(Writer);
}

void TstSharedSave::fullDiskOnTheServerLeavesTheOldFile()
{
    QFETCH(QString, Writer);
    const QByteArray Old = DataFileBytes(OldProfs);
    const QList<TProfBytes> Profs = NewProfs(2000);
    const QByteArray New = DataFileBytes(Profs);
    QVERIFY(New.size() > 64 * 1024);
    const bool Replaces = Writer != "new file";
    if (Replaces)
        QVERIFY(WriteServerFile(Server("full/target"), Old, 0640));
    {
        // Every byte left, taken on the server.
        QFile Filler(Server("full/filler"));
        QVERIFY(Filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray Block(4096, 'x');
        while (Filler.write(Block) == Block.size()) {
        }
        while (Filler.write("x", 1) == 1) {
        }
    }
    const QStringList Before = Entries(Server("full"));

    QString Said;
    try {
        Save(Writer, Mount("full/target"), New, Profs);
    } catch (const std::exception &E) {
        Said = QString::fromLocal8Bit(E.what());
    }
    qInfo().noquote() << Writer << "said:" << Said;
    const QStringList After = Entries(Server("full"));
    QFile::remove(Server("full/filler"));
    QVERIFY2(!Said.isEmpty(), "the save says that it failed");
    if (Writer == "data file") {
        // The versions folder stays, and at most the version of the file that the save left in place:
        // nothing else of the save that failed.
        QCOMPARE(After, (QStringList(Before) << "target.versionen"));
        const QStringList Versions = Entries(Server("full/target.versionen"));
        QVERIFY2(Versions.size() <= 1, qPrintable(Versions.join(' ')));
        for (const QString &Version : Versions)
            QCOMPARE(ReadAllBytes(Server("full/target.versionen/" + Version)), Old);
    } else {
        QCOMPARE(After, Before);
    }
    if (Replaces)
        QCOMPARE(ReadAllBytes(Server("full/target")), Old);
    QFile::remove(Server("full/target"));
}

QTEST_GUILESS_MAIN(TstSharedSave)

#include "tst_sharedsave.moc"
