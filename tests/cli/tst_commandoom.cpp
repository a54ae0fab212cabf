// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"
#include "tests/support/CapturedStreams.h"
#include "tests/support/DataFileBytes.h"
#include "tests/support/RefusedLargeBlocks.h"

#include <QtTest>

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <new>

// The command line when memory runs out: every command ends with its exit code and the core's German
// words, by what it was doing (reading the data file: 3; making its output: 4), and never aborts. This
// program's operator new refuses large blocks while RefuseLarge is set; the commands run in-process,
// through the one entry both the program and this test use.

namespace {

// Sets RefuseLarge for as long as it lives.
struct TRefuseLarge
{
    TRefuseLarge() { RefuseLarge = true; }
    ~TRefuseLarge() { RefuseLarge = false; }
};

} // namespace

class TstCommandOom : public QObject
{
    Q_OBJECT

private slots:
    void noMemoryEndsWithItsCode_data();
    void noMemoryEndsWithItsCode();
};

void TstCommandOom::noMemoryEndsWithItsCode_data()
{
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<int>("Profs"); // in the data file
    QTest::addColumn<int>("Code");
    QTest::addColumn<QString>("Said");
    QTest::newRow("export: the plan's text")
        << QStringList{"export", "plan.csv"} << 600 << 4 << "Zu wenig Arbeitsspeicher\n";
    QTest::newRow("liste: the lines of many professors")
        << QStringList{"liste", "WS", "2026"} << 4000 << 4 << "Zu wenig Arbeitsspeicher\n";
    QTest::newRow("liste: a data file too large to read")
        << QStringList{"liste", "WS", "2026"} << 30000 << 3 << "kann nicht gelesen werden: Zu wenig Arbeitsspeicher\n";
}

void TstCommandOom::noMemoryEndsWithItsCode()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer brings an operator new of its own, which this test program's cannot replace");
#endif
    QFETCH(QStringList, Arguments);
    QFETCH(int, Profs);
    QFETCH(int, Code);
    QFETCH(QString, Said);
    QTemporaryDir Dir;
    QVERIFY(QDir::setCurrent(Dir.path()));
    QList<TProfBytes> Model;
    for (int I = 0; I < Profs; ++I)
        Model << TProfBytes{"Prof. " + QByteArray::number(I), {{"Analysis", "AN", 2, 2026, 2}}};
    QFile Data(Dir.filePath(QStringLiteral("options.dat")));
    const QByteArray Bytes = DataFileBytes(Model);
    QVERIFY(Data.open(QIODevice::WriteOnly) && Data.write(Bytes) == Bytes.size());
    Data.close();

    const TCommandLine Line(QStringList{"semtaro"} + Arguments + QStringList{"--datei", Data.fileName()});
    const TCapturedStreams Streams;
    QVERIFY(Streams.Open());
    int Result = -1;
    {
        const TRefuseLarge Refusing;
        Result = Line.Run(Streams.Out, Streams.Err);
    }
    const QString Printed = Streams.ErrText();
    QVERIFY2(Result == Code, qPrintable(QStringLiteral("exit %1: %2").arg(Result).arg(Printed)));
    QVERIFY2(Printed.endsWith(Said), qPrintable(Printed));
    QVERIFY(!QFile::exists(Dir.filePath(QStringLiteral("plan.csv"))));
}

QTEST_MAIN(TstCommandOom)
#include "tst_commandoom.moc"
