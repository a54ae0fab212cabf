// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/FolderEntries.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// What the data file's lock asks of a folder's entries and its tests do not meet: a link or a pipe
// where the lock belongs, and a folder that is there already when it is made.

Q_DECLARE_METATYPE(sys::TEntryKind)

namespace {

// Lays out "entry" in Dir as Layout says: "file", "folder", "pipe", "link>TARGET", or nothing for "".
bool LayOut(const QString &Dir, const QString &Layout)
{
    const QByteArray Entry = QFile::encodeName(Dir + "/entry");
    if (Layout == "file") {
        QFile File(Dir + "/entry");
        return File.open(QIODevice::WriteOnly);
    }
    if (Layout == "folder")
        return ::mkdir(Entry.constData(), 0700) == 0;
    // Making the pipe doesn't open it, so nothing here waits for a reader or writer.
    if (Layout == "pipe")
        return ::mkfifo(Entry.constData(), 0600) == 0;
    // Everything after the first '>' is stored as the target, unresolved: "link>real-folder" gives
    // "real-folder". A relative target counts from the folder the link lies in, not from the
    // working directory, and it needn't exist.
    if (Layout.startsWith("link>"))
        return ::symlink(qPrintable(Layout.section('>', 1)), Entry.constData()) == 0;
    // An empty layout succeeds with nothing made. An unknown word gives false, so a misspelt row
    // fails in the caller's QVERIFY instead of testing an empty place.
    return Layout.isEmpty();
}

} // namespace

class TstFolderEntries : public QObject
{
    Q_OBJECT

private slots:
    void entryKindOf_data()
    {
        QTest::addColumn<QString>("Layout");
        QTest::addColumn<sys::TEntryKind>("Kind");
        QTest::newRow("nothing") << "" << sys::TEntryKind::None;
        QTest::newRow("a file") << "file" << sys::TEntryKind::File;
        QTest::newRow("a folder") << "folder" << sys::TEntryKind::Folder;
        QTest::newRow("a pipe") << "pipe" << sys::TEntryKind::Other;
        // These three rows differ only in what the target is, and the kind stays Link: the entry
        // itself is judged, without following it. The dangling link must not be taken for None
        // either.
        QTest::newRow("a link to a file is the link") << "link>real" << sys::TEntryKind::Link;
        QTest::newRow("a link to a folder is the link") << "link>." << sys::TEntryKind::Link;
        QTest::newRow("a link to nothing") << "link>gone" << sys::TEntryKind::Link;
    }
    void entryKindOf()
    {
        QFETCH(QString, Layout);
        QFETCH(sys::TEntryKind, Kind);
        QTemporaryDir Dir;
        QVERIFY(Dir.isValid());
        // Opening for writing creates the file, which gives "link>real" something to name. The
        // other rows ignore it.
        QFile Real(Dir.filePath("real"));
        QVERIFY(Real.open(QIODevice::WriteOnly));
        QVERIFY(LayOut(Dir.path(), Layout));
        QCOMPARE(sys::EntryKindOf(QFile::encodeName(Dir.filePath("entry")).toStdString()), Kind);
    }

    // Error is the value MakeFolder must return: 0 when a folder is at the path afterwards,
    // whether new or there before, otherwise the errno value of the failure.
    void makeFolder_data()
    {
        QTest::addColumn<QString>("Layout");
        QTest::addColumn<QString>("Asked");
        QTest::addColumn<int>("Error");
        QTest::newRow("a new folder") << ""
                                      << "entry" << 0;
        QTest::newRow("a folder already there") << "folder"
                                                << "entry" << 0;
        // Here, unlike in entryKindOf, the link is followed: one that leads to a folder serves as
        // the folder.
        QTest::newRow("a link to a folder already there") << "link>real-folder"
                                                          << "entry" << 0;
        QTest::newRow("a file in the place") << "file"
                                             << "entry" << EEXIST;
        // The folder must not be made at the link's target. If "gone" came into being, isDir() in
        // the test would follow the link and report a folder, although this row expects none.
        QTest::newRow("a link to nothing in the place") << "link>gone"
                                                        << "entry" << EEXIST;
        QTest::newRow("a link to a file in the place") << "link>real"
                                                       << "entry" << EEXIST;
        // Only the last part of the path is made; a missing parent is an error and isn't created
        // on the way.
        QTest::newRow("its parent missing") << ""
                                            << "missing/entry" << ENOENT;
    }
    void makeFolder()
    {
        QFETCH(QString, Layout);
        QFETCH(QString, Asked);
        QFETCH(int, Error);
        QTemporaryDir Dir;
        QVERIFY(Dir.isValid());
        QVERIFY(QDir(Dir.path()).mkdir("real-folder"));
        QFile Real(Dir.filePath("real"));
        QVERIFY(Real.open(QIODevice::WriteOnly));
        QVERIFY(LayOut(Dir.path(), Layout));
        QCOMPARE(sys::MakeFolder(QFile::encodeName(Dir.filePath(Asked)).toStdString()), Error);
        // isDir() follows links, so one check fits the plain folder and the link to one. In the
        // rows with an error it shows that what was in the way has not been turned into a folder.
        QCOMPARE(QFileInfo(Dir.filePath(Asked)).isDir(), Error == 0);
        // For "link>real" this shows that the link's target was left a file.
        QVERIFY(QFileInfo(Dir.filePath("real")).isFile());
    }
};

QTEST_GUILESS_MAIN(TstFolderEntries)
#include "tst_folderentries.moc"
