// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/DataFileParts.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include <unistd.h>

// Checks which part of a data file sys::DataFilePartAt reports for an output path: the data file
// itself, its lock, a replacement file, a version, or none of them. Each row names the entries to
// make, the two paths and the expected part. The test function builds those entries in a temporary
// folder of the row's own, then asks twice, with relative and with absolute paths, and both
// answers must agree with the row. The declaration here lets the enum travel through a test data
// column and QFETCH.
Q_DECLARE_METATYPE(sys::TDataFilePart)

// Which of a data file's own files an output path would write, found on real files, links and folders.
class TstDataFileParts : public QObject
{
    Q_OBJECT

private slots:
    // Every row streams its values in the order of the columns: Made, Data, Target, Part. The rows
    // that expect None guard against matching too much, the others against missing a path that is
    // spelled or linked differently.
    void partOfTheDataFile_data()
    {
        using enum sys::TDataFilePart;
        // A folder must come before what it holds, and a file before its hard link, since neither
        // is made on demand. The target of a symbolic link may come later or be absent.
        QTest::addColumn<QStringList>("Made"); // in the test folder, in order: "name>target" a link,
                                               // "name=other" a hard link, "name/" a folder, else a file
        QTest::addColumn<QString>("Data");     // the data file's path in the test folder
        // Need not exist: several rows ask about a file that the output would create.
        QTest::addColumn<QString>("Target");   // the output's path, relative ones from the test folder
        QTest::addColumn<sys::TDataFilePart>("Part");
        const QStringList Plain{"data/", "data/options.dat", "out/"};
        QTest::newRow("the same path") << Plain << "data/options.dat"
                                       << "data/options.dat" << DataFile;
        QTest::newRow("a path with . and ..") << Plain << "data/options.dat"
                                              << "out/../data/./options.dat" << DataFile;
        // The system reads a link's target from the link's own folder, so ../data/options.dat seen
        // from out/ is data/options.dat.
        QTest::newRow("a link to the data file")
            << Plain + QStringList{"out/plan.csv>../data/options.dat"} << "data/options.dat"
            << "out/plan.csv" << DataFile;
        QTest::newRow("a path through a linked folder") << Plain + QStringList{"linked>data"} << "data/options.dat"
                                                        << "linked/options.dat" << DataFile;
        // A hard link has no target to follow; the two names share only the file's identity on the
        // disk.
        QTest::newRow("a hard link to the data file")
            << Plain + QStringList{"out/plan.csv=data/options.dat"} << "data/options.dat"
            << "out/plan.csv" << DataFile;
        QTest::newRow("the data file given as a link, the file it names")
            << QStringList{"data/", "data/real.dat", "data/options.dat>real.dat"} << "data/options.dat"
            << "data/real.dat" << DataFile;
        QTest::newRow("the lock") << Plain + QStringList{"data/options.dat.lock"} << "data/options.dat"
                                  << "data/options.dat.lock" << Lock;
        // Nothing exists under this name, so the name alone has to decide.
        QTest::newRow("the lock not made yet") << Plain << "data/options.dat"
                                               << "data/options.dat.lock" << Lock;
        QTest::newRow("a hard link to the lock")
            << Plain + QStringList{"data/options.dat.lock", "out/x.pdf=data/options.dat.lock"} << "data/options.dat"
            << "out/x.pdf" << Lock;
        // With the data file given as a link, two lock names count: this one beside real.dat, and
        // options.dat.lock beside the link in the next row.
        QTest::newRow("the lock beside the file a data link names")
            << QStringList{"data/", "data/real.dat", "data/options.dat>real.dat"} << "data/options.dat"
            << "data/real.dat.lock" << Lock;
        QTest::newRow("the lock beside the data link")
            << QStringList{"data/", "data/real.dat", "data/options.dat>real.dat"} << "data/options.dat"
            << "data/options.dat.lock" << Lock;
        QTest::newRow("a replacement file") << Plain << "data/options.dat"
                                            << "data/options.dat.tmp-123-0" << Replacement;
        QTest::newRow("a replacement file through a linked folder")
            << Plain + QStringList{"linked>data"} << "data/options.dat"
            << "linked/options.dat.tmp-9-1" << Replacement;
        QTest::newRow("a version") << Plain +
                                          QStringList{"data/options.dat.versionen/", "data/options.dat.versionen/v1"}
                                   << "data/options.dat"
                                   << "data/options.dat.versionen/v1" << Version;
        QTest::newRow("a new file in the versions folder")
            << Plain + QStringList{"data/options.dat.versionen/"} << "data/options.dat"
            << "data/options.dat.versionen/new.csv" << Version;
        QTest::newRow("the versions folder through a link")
            << Plain + QStringList{"data/options.dat.versionen/", "out/v>../data/options.dat.versionen"}
            << "data/options.dat"
            << "out/v/plan.csv" << Version;
        // The path lies outside the versions folder and resolves to nothing inside it; only the
        // file's identity ties it to v1.
        QTest::newRow("a hard link to a version")
            << Plain + QStringList{"data/options.dat.versionen/", "data/options.dat.versionen/v1",
                                   "out/x.csv=data/options.dat.versionen/v1"}
            << "data/options.dat"
            << "out/x.csv" << Version;
        QTest::newRow("a name that only begins like the data file") << Plain << "data/options.dat"
                                                                    << "data/options.dat.csv" << None;
        // The folder name has to match as a whole: options.dat.versionenx begins with
        // options.dat.versionen but is another folder.
        QTest::newRow("a name that only begins like the versions folder")
            << Plain << "data/options.dat"
            << "data/options.dat.versionenx/a.csv" << None;
        QTest::newRow("the same name in another folder") << Plain + QStringList{"out/options.dat"} << "data/options.dat"
                                                         << "out/options.dat" << None;
        QTest::newRow("a copy of the data file") << Plain + QStringList{"out/copy.dat"} << "data/options.dat"
                                                 << "out/copy.dat" << None;
        // The parent folder is absent too, so the path cannot be resolved in full, and the answer
        // must still be None.
        QTest::newRow("a new file in a folder not made yet") << Plain << "data/options.dat"
                                                             << "gone/options.dat" << None;
    }
    void partOfTheDataFile()
    {
        QFETCH(QStringList, Made);
        QFETCH(QString, Data);
        QFETCH(QString, Target);
        QFETCH(sys::TDataFilePart, Part);
        QTemporaryDir Dir;
        const QString Root = Dir.path() + "/";
        for (const QString &Entry : Made) {
            if (Entry.contains('>')) {
                // Only the link's name gets Root in front; the target is stored as written, so it
                // stays relative to the link.
                QVERIFY(::symlink(qPrintable(Entry.section('>', 1)), qPrintable(Root + Entry.section('>', 0, 0))) == 0);
            } else if (Entry.contains('=')) {
                // Both sides get Root, as link() would otherwise look them up from the working
                // folder.
                QVERIFY(::link(qPrintable(Root + Entry.section('=', 1)), qPrintable(Root + Entry.section('=', 0, 0))) ==
                        0);
            } else if (Entry.endsWith('/')) {
                QVERIFY(QDir().mkpath(Root + Entry));
            } else {
                QVERIFY(WriteAllBytes(Root + Entry, "bytes of " + Entry.toUtf8()));
            }
        }
        // Relative paths are taken from the working folder, as the command line takes them.
        const QString Before = QDir::currentPath();
        // The working folder belongs to the whole process. The answer is kept and the folder put
        // back before comparing, because a failed QCOMPARE leaves the function at once.
        QVERIFY(QDir::setCurrent(Dir.path()));
        const sys::TDataFilePart Relative = sys::DataFilePartAt(Target.toStdString(), Data.toStdString());
        QVERIFY(QDir::setCurrent(Before));
        QCOMPARE(Relative, Part);
        QCOMPARE(sys::DataFilePartAt((Root + Target).toStdString(), (Root + Data).toStdString()), Part);
    }
};

QTEST_APPLESS_MAIN(TstDataFileParts)
#include "tst_datafileparts.moc"
