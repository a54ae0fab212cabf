#include "app/DataFileLock.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

// The lock of a data file within one process: two locks on one folder stand for two copies of the
// program. Copies in processes of their own, and a lock left by a killed one, are tested end to end
// (tests/e2e/lock_e2e.py).

class TstDataFileLock : public QObject
{
    Q_OBJECT

private slots:
    void firstCopyMakesTheFolderAndHoldsTheLock();
    void secondCopyIsToldWhichFileIsTaken();
    void noPlaceForALockLetsTheProgramGoOn();
};

void TstDataFileLock::firstCopyMakesTheFolderAndHoldsTheLock()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Folder = Dir.filePath("data/Semtaro");
    {
        const TDataFileLock Lock((Folder + "/").toStdString());
        QCOMPARE(Lock.State(), TDataFileLock::Held);
        QVERIFY(QFileInfo(Folder).isDir());
        QVERIFY(QFileInfo(Folder + "/options.dat.lock").isFile());
        QVERIFY(!QFileInfo::exists(Folder + "/options.dat"));
    }
    QCOMPARE(QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TstDataFileLock::secondCopyIsToldWhichFileIsTaken()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const std::string Folder = (Dir.path() + "/").toStdString();
    auto First = std::make_unique<TDataFileLock>(Folder);
    QCOMPARE(First->State(), TDataFileLock::Held);

    const TDataFileLock Second(Folder);
    QCOMPARE(Second.State(), TDataFileLock::HeldElsewhere);
    QCOMPARE(Second.HeldElsewhereMessage(), "Semtaro läuft bereits mit der Datei \"" + Dir.path() +
                                                "/options.dat\". Beenden Sie zuerst das laufende Programm, "
                                                "bevor Sie Semtaro erneut starten");
    QVERIFY(QFileInfo(Dir.filePath("options.dat.lock")).isFile());

    First.reset();
    const TDataFileLock Third(Folder);
    QCOMPARE(Third.State(), TDataFileLock::Held);
}

// A folder that cannot be made, since a file has its name: there is no lock, and no save either.
void TstDataFileLock::noPlaceForALockLetsTheProgramGoOn()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    QFile Blocker(Dir.filePath("Semtaro"));
    QVERIFY(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();

    const TDataFileLock Lock((Dir.path() + "/Semtaro/").toStdString());
    QCOMPARE(Lock.State(), TDataFileLock::Unavailable);
    QVERIFY(QFileInfo(Dir.filePath("Semtaro")).isFile());
}

QTEST_GUILESS_MAIN(TstDataFileLock)
#include "tst_datafilelock.moc"
