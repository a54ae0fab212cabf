// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/DataFileNames.h"

#include <QtTest>

// The names beside a data file are its name with an ending added, whatever that name holds: every
// copy of the program on a shared drive must find the same lock and the same versions.
class TstDataFileNames : public QObject
{
    Q_OBJECT

private slots:
    void namesBesideTheDataFile_data()
    {
        QTest::addColumn<QByteArray>("Data");
        QTest::addColumn<QByteArray>("Lock");
        QTest::addColumn<QByteArray>("Versions");
        QTest::newRow("the usual name") << QByteArray("/home/u/.semtaro/options.dat")
                                        << QByteArray("/home/u/.semtaro/options.dat.lock")
                                        << QByteArray("/home/u/.semtaro/options.dat.versionen");
        QTest::newRow("a relative name without an ending")
            << QByteArray("plan") << QByteArray("plan.lock") << QByteArray("plan.versionen");
        QTest::newRow("blanks and umlauts")
            << QByteArray("Prüfungen WS 2026.dat") << QByteArray("Prüfungen WS 2026.dat.lock")
            << QByteArray("Prüfungen WS 2026.dat.versionen");
        QTest::newRow("a name that ends as a lock")
            << QByteArray("alt.lock") << QByteArray("alt.lock.lock") << QByteArray("alt.lock.versionen");
        QTest::newRow("bytes that are no UTF-8")
            << QByteArray("daten\xff.dat") << QByteArray("daten\xff.dat.lock") << QByteArray("daten\xff.dat.versionen");
    }
    void namesBesideTheDataFile()
    {
        QFETCH(QByteArray, Data);
        QFETCH(QByteArray, Lock);
        QFETCH(QByteArray, Versions);
        QCOMPARE(QByteArray::fromStdString(sys::LockFileOf(Data.toStdString())), Lock);
        QCOMPARE(QByteArray::fromStdString(sys::VersionsFolderOf(Data.toStdString())), Versions);
    }
};

QTEST_APPLESS_MAIN(TstDataFileNames)
#include "tst_datafilenames.moc"
