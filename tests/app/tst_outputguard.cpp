// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainUnit.h"
#include "controls/ButtonsXP.h"
#include "platform/FileDialogs.h"
#include "tests/support/DataFileBytes.h"
#include "tests/support/MainFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WhenModal.h"
#include "ui/AusgabeFUnit.h"

#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <unistd.h>

// No output replaces the data file or one of its own files (its lock, a save's replacement file, a
// file in its versions folder), whichever way its path is written: the real command line ends with
// exit code 4 and names the file, the window says why and asks again for another name. The data file
// and its files keep every byte.

namespace {

// Every file below Dir with its bytes, links as "-> target", so that a test sees anything written.
QStringList Tree(const QString &Dir)
{
    QStringList Lines;
    QDirIterator It(Dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (It.hasNext()) {
        const QFileInfo Info = It.nextFileInfo();
        const QString Name = QDir(Dir).relativeFilePath(Info.filePath());
        if (Info.isSymLink())
            Lines << Name + " -> " + Info.symLinkTarget();
        else if (Info.isDir())
            Lines << Name + "/";
        else
            Lines << Name + " " + QString::fromLatin1(ReadAllBytes(Info.filePath()).toHex());
    }
    Lines.sort();
    return Lines;
}

// In Root: data/ with the data file, its lock and a version; out/ with links to the data file and the
// lock, and "linked", a link to data/.
bool MakeDataFolder(const QString &Root, const QString &DataName = QStringLiteral("options.dat"))
{
    const QString Data = Root + "/data/" + DataName;
    return QDir().mkpath(Root + "/data/" + DataName + ".versionen") && QDir().mkpath(Root + "/out") &&
           WriteAllBytes(Data, DataFileBytes(ThreeProfs())) && WriteAllBytes(Data + ".lock", "4242\nsemtaro\n") &&
           WriteAllBytes(Data + ".versionen/1.dat", DataFileBytes({ThreeProfs().first()})) &&
           ::symlink(qPrintable("../data/" + DataName), qPrintable(Root + "/out/plan.csv")) == 0 &&
           ::symlink(qPrintable("../data/" + DataName), qPrintable(Root + "/out/liste.pdf")) == 0 &&
           ::symlink(qPrintable("../data/" + DataName + ".lock"), qPrintable(Root + "/out/sperre.csv")) == 0 &&
           ::symlink(qPrintable("../data/" + DataName + ".lock"), qPrintable(Root + "/out/sperre.pdf")) == 0 &&
           ::symlink("data", qPrintable(Root + "/linked")) == 0;
}

} // namespace

class TstOutputGuard : public QObject
{
    Q_OBJECT

private slots:
    void commandLineRefuses_data();
    void commandLineRefuses();
    void windowAsksForAnotherName_data();
    void windowAsksForAnotherName();
};

void TstOutputGuard::commandLineRefuses_data()
{
    QTest::addColumn<QStringList>("Command"); // the output option or argument last, its file appended
    QTest::addColumn<QString>("Target");
    QTest::addColumn<QString>("Cause"); // empty: an ordinary file, written
    const QString Itself = QStringLiteral("sie ist die Datendatei „%1“ selbst");
    const QString Lock = QStringLiteral("sie ist die Sperrdatei der Datendatei „%1“");
    const QString Replacement = QStringLiteral("sie ist eine Ersatzdatei der Datendatei „%1“");
    const QString Version = QStringLiteral("sie liegt im Versionsordner der Datendatei „%1“");
    const QList<QPair<QString, QStringList>> Outputs{
        {"export", {"export"}},
        {"liste --pdf", {"liste", "WS", "2031", "--pdf"}},
        {"liste --csv", {"liste", "WS", "2031", "--csv"}},
        {"plan --pdf", {"plan", "WS", "2031", "--pdf"}},
        {"kalender", {"kalender"}},
    };
    const QList<std::tuple<QString, QString, QString>> Forms{
        {"the same path", "data/options.dat", Itself},
        {"a .. form", "out/../data/./options.dat", Itself},
        {"a link to the data file", "out/plan.csv", Itself},
        {"a path via a linked folder", "linked/options.dat", Itself},
        {"the lock", "data/options.dat.lock", Lock},
        {"a link to the lock", "out/sperre.csv", Lock},
        {"a replacement file", "data/options.dat.tmp-77-0", Replacement},
        {"a version file", "data/options.dat.versionen/1.dat", Version},
        {"a new file in the versions folder", "linked/options.dat.versionen/neu.csv", Version},
        {"an ordinary file beside the data file", "data/options.dat.csv", QString()},
    };
    for (const auto &[OutputName, Command] : Outputs) {
        for (const auto &[FormName, Target, Cause] : Forms)
            QTest::addRow("%s, %s", qPrintable(OutputName), qPrintable(FormName)) << Command << Target << Cause;
    }
}

void TstOutputGuard::commandLineRefuses()
{
    QFETCH(QStringList, Command);
    QFETCH(QString, Target);
    QFETCH(QString, Cause);
    QTemporaryDir Dir;
    QVERIFY(MakeDataFolder(Dir.path()));
    const QStringList Before = Tree(Dir.path());
    const QString Data = Dir.path() + "/data/options.dat";
    const TProgramRun Run = RunSemtaro(Command + QStringList{Target, "--datei", "data/options.dat"}, Dir.path());
    if (Cause.isEmpty()) {
        QVERIFY2(Run.Code == 0, qPrintable(Describe(Run)));
        QVERIFY(QFileInfo::exists(Dir.path() + "/" + Target));
        return;
    }
    QVERIFY2(Run.Code == 4, qPrintable(Describe(Run)));
    QCOMPARE(Run.Err, QStringLiteral("Die Datei „%1“ kann nicht gespeichert werden: %2\n")
                          .arg(Target, Cause.arg(QFileInfo(Data).absoluteFilePath())));
    QCOMPARE(Tree(Dir.path()), Before);
    QCOMPARE(ReadAllBytes(Data), DataFileBytes(ThreeProfs()));
}

// "Exportieren..." and "Speichern unter...": the first name chosen is refused with its reason, the
// dialog comes again with that name, and the second name chosen is written.
void TstOutputGuard::windowAsksForAnotherName_data()
{
    QTest::addColumn<bool>("List"); // "Speichern unter..." of the evaluation list, else "Exportieren..."
    QTest::addColumn<QString>("Target");
    QTest::addColumn<QString>("Filter");
    QTest::addColumn<QString>("Cause");
    const QString Csv = QStringLiteral("CSV-Dateien (*.csv)");
    const QString Pdf = QStringLiteral("PDF-Dateien (*.pdf)");
    QTest::newRow("Exportieren, a link to the data file") << false << "out/plan.csv" << Csv << "sie ist die Datendatei";
    QTest::newRow("Exportieren, a link to the lock") << false << "out/sperre.csv" << Csv << "sie ist die Sperrdatei";
    QTest::newRow("Exportieren, a replacement file")
        << false << "data/options.dat.tmp-5-0.csv" << Csv << "sie ist eine Ersatzdatei";
    QTest::newRow("Exportieren, the versions folder through a linked folder")
        << false << "linked/options.dat.versionen/plan" << Csv << "sie liegt im Versionsordner";
    QTest::newRow("Speichern unter, a link to the data file as PDF")
        << true << "out/liste.pdf" << Pdf << "sie ist die Datendatei";
    QTest::newRow("Speichern unter, a link to the lock as CSV")
        << true << "out/sperre" << Csv << "sie ist die Sperrdatei";
    QTest::newRow("Speichern unter, the versions folder as PDF")
        << true << "data/options.dat.versionen/liste.pdf" << Pdf << "sie liegt im Versionsordner";
}

void TstOutputGuard::windowAsksForAnotherName()
{
    QFETCH(bool, List);
    QFETCH(QString, Target);
    QFETCH(QString, Filter);
    QFETCH(QString, Cause);
    TMainFixture F;
    // The window's data folder is the fixture's: its data file is made here through a link.
    const QString Root = F.Dir.path() + "/root";
    QVERIFY(QDir().mkpath(Root));
    QVERIFY(MakeDataFolder(Root));
    QVERIFY(::symlink("root/data/options.dat", qPrintable(F.DataPath())) == 0);
    TAusgabeForm Ausgabe;
    AusgabeForm = &Ausgabe;
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    QVERIFY2(F.Errors.isEmpty(), qPrintable(F.Errors.join('\n')));
    const QStringList Before = Tree(Root);
    const QString Good = Root + "/out/good" + platform::FilterExtension(Filter);
    QStringList Proposed;
    TFileDialogGuard Dialog{[&](platform::TFileDialogKind, const QString &, const QString &Name, const QString &) {
        Proposed << Name;
        return platform::TFileChoice{Proposed.size() == 1 ? Root + "/" + Target : Good, Filter};
    }};
    if (List) {
        TWhenModal Act(&Ausgabe, [&] {
            Ausgabe.SaveBtn->click();
            Ausgabe.BitBtn1->click();
        });
        Form->ListBtn->click();
        QVERIFY(Act.Ran());
    } else {
        Form->ExportBtn->click();
    }
    AusgabeForm = nullptr;
    QCOMPARE(Proposed.size(), 2);
    QCOMPARE(Proposed[1], Root + "/" + Target);
    QCOMPARE(F.Errors.size(), 1);
    QVERIFY2(F.Errors[0].contains(QStringLiteral("kann nicht gespeichert werden: ") + Cause), qPrintable(F.Errors[0]));
    QVERIFY(QFileInfo(Good).size() > 0);
    QStringList After = Tree(Root);
    After.removeIf([](const QString &Line) { return Line.startsWith("out/good"); });
    QCOMPARE(After, Before);
}

QTEST_MAIN(TstOutputGuard)
#include "tst_outputguard.moc"
