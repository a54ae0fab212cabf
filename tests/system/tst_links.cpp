// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/FileError.h"
#include "system/Links.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include <unistd.h>

// The file a path names through its links, also one a save is about to create.
class TstLinks : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs resolvedPath() once for each row added here, matching it by the _data suffix;
    // QFETCH there finds the columns by these names and types.
    void resolvedPath_data()
    {
        QTest::addColumn<QStringList>("Links"); // "name>target" in the test folder, made in order
        QTest::addColumn<QString>("Asked");
        QTest::addColumn<QString>("Resolved"); // "!" followed by the cause when it throws
        QTest::newRow("plain file") << QStringList{} << "real/file"
                                    << "real/file";
        QTest::newRow("name of a file to be made") << QStringList{} << "real/new"
                                                   << "real/new";
        QTest::newRow("relative link") << QStringList{"a>real/file"} << "a"
                                       << "real/file";
        QTest::newRow("chain of links") << QStringList{"a>b", "b>real/file"} << "a"
                                        << "real/file";
        // Links occur both as the last name and as a folder on the way: a leads to dir/file, and
        // dir to real, which gives real/file.
        QTest::newRow("link into a linked folder") << QStringList{"dir>real", "a>dir/file"} << "a"
                                                   << "real/file";
        QTest::newRow("dangling link into an existing folder") << QStringList{"a>real/new"} << "a"
                                                               << "real/new";
        // Unlike the row before, the folder is missing too, so no file could be created at the
        // target.
        QTest::newRow("dangling link into a missing folder") << QStringList{"a>gone/new"} << "a"
                                                             << "!No such file or directory";
        QTest::newRow("loop of links") << QStringList{"a>b", "b>a"} << "a"
                                       << "!Too many levels of symbolic links";
    }
    void resolvedPath()
    {
        QFETCH(QStringList, Links);
        QFETCH(QString, Asked);
        QFETCH(QString, Resolved);
        // Each row gets an empty folder of its own, deleted with its links when the function
        // returns.
        QTemporaryDir Temp;
        // The folder's own path without links, as the result names it.
        const QString Dir = QDir(Temp.path()).canonicalPath();
        QVERIFY(QDir(Dir).mkdir("real"));
        QVERIFY(WriteAllBytes(Dir + "/real/file", "bytes"));
        // "a>real/file" makes the link a with the target real/file, which the system reads
        // relative to the link's folder. symlink() does not check that a target exists, so
        // dangling links and loops can be made in any order.
        for (const QString &Link : Links)
            QVERIFY(::symlink(qPrintable(Link.section('>', 1)), qPrintable(Dir + "/" + Link.section('>', 0, 0))) == 0);
        QString Result;
        try {
            Result = QString::fromStdString(sys::ResolvedPath((Dir + "/" + Asked).toStdString()));
        } catch (const sys::EFileError &E) {
            Result = "!" + QString::fromStdString(E.what());
        }
        // Paths are expected in full, below Dir; a row with "!" is compared as it stands, so the
        // exception's text must be exactly the cause.
        QCOMPARE(Result, Resolved.startsWith('!') ? Resolved : Dir + "/" + Resolved);
    }
};

QTEST_GUILESS_MAIN(TstLinks)
#include "tst_links.moc"
