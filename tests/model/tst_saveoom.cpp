// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DataFile.h"
#include "model/DataFileState.h"
#include "model/Errors.h"
#include "platform/ErrorText.h"
#include "tests/support/DataFileBytes.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/RefusedLargeBlocks.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QTemporaryDir>

#include <cstdlib>
#include <new>

// A save that runs out of memory says so in the user's words and keeps the file. The allocation that
// fails here is the buffer that copies aside a version of the file changed elsewhere: this test
// program's operator new refuses large blocks while RefuseLarge is set.

class TstSaveOom : public QObject
{
    Q_OBJECT

private slots:
    void saveWithoutMemoryKeepsTheFile();
};

void TstSaveOom::saveWithoutMemoryKeepsTheFile()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer brings an operator new of its own, which this test program's cannot replace");
#endif
    QTemporaryDir Dir;
    const std::string ProgDir = Dir.path().toStdString() + "/";
    const QString Path = Dir.filePath(QStringLiteral("options.dat"));
    TModelFixture M;
    TDataFileState State;
    M.AddProf("Prof. Dr. Weber", {{"Analysis", "AN", 1, 2020, 2}});
    SaveDataFile(ProgDir, State, M.Profs, M.CurProf, M.CurFach);

    // Someone else writes a large version meanwhile; the next save would first copy it aside.
    const QByteArray Theirs = DataFileBytes({{QByteArray(2 << 20, 'x'), {}}});
    {
        QFile File(Path);
        QVERIFY(File.open(QIODevice::WriteOnly));
        QCOMPARE(File.write(Theirs), Theirs.size());
    }
    QString Message;
    RefuseLarge = true;
    try {
        SaveDataFile(ProgDir, State, M.Profs, M.CurProf, M.CurFach);
    } catch (const EInOutError &E) {
        Message = platform::ExceptionText(E);
    }
    RefuseLarge = false;
    QCOMPARE(Message, QStringLiteral("Die Datei „%1“ kann nicht gespeichert werden: Zu wenig Arbeitsspeicher")
                          .arg(QFile::decodeName(QFile::encodeName(Path))));
    QCOMPARE(ReadAllBytes(Path), Theirs);
}

QTEST_APPLESS_MAIN(TstSaveOom)
#include "tst_saveoom.moc"
