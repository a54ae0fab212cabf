// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainUnit.h"
#include "cli/CommandLine.h"
#include "controls/ButtonsXP.h"
#include "model/DataFileFormat.h"
#include "model/Errors.h"
#include "model/ModelMemory.h"
#include "platform/Edit.h"
#include "platform/FileDialogs.h"
#include "platform/ListView.h"
#include "platform/ReportView.h"
#include "platform/RxSpinEdit.h"
#include "system/MemoryLimit.h"
#include "tests/support/CapturedStreams.h"
#include "tests/support/EditDialogs.h"
#include "tests/support/MainFixture.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/RenameInPlace.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TypeText.h"
#include "tests/support/WhenModal.h"
#include "ui/FachFUnit.h"
#include "ui/ProfFUnit.h"

#include <QtTest>

#include <QComboBox>
#include <QDir>

#include <cstdio>
#include <sys/resource.h>

// The model's memory limit (set low by a guard) holds wherever the model grows: the window's commands,
// undo and redo, the import of both faces, and the load. A change beyond it is not made and nothing is
// written; a data file beyond it is too big for the machine, neither copied aside nor saved over.

namespace {

struct TLimitFixture : TMainFixture, TEditDialogs
{
};

const QByteArray CsvHeader = "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\r\n";

void Press(TMainForm *Form, QKeyCombination Key)
{
    QApplication::setActiveWindow(Form);
    QTest::keyClick(Form, Key.key(), Key.keyboardModifiers());
}

void EnterFach(TFachForm &Fach, const QString &Name, const QString &Kuerzel)
{
    Fach.Edit1->clear();
    TypeText(Fach.Edit1, Name);
    Fach.Edit2->clear();
    TypeText(Fach.Edit2, Kuerzel);
    Fach.Quartal->setCurrentIndex(1);
    Fach.Jahr->SetValue(2031);
    Fach.InterVal->SetValue(2);
    Fach.OkBtn->click();
}

void NewProfessor(TLimitFixture &F, const QString &Name)
{
    TWhenModal Act(&F.Prof, [&] {
        TypeText(F.Prof.Edit1, Name);
        F.Prof.OkBtn->click();
    });
    F.Form->NewBtn->click();
}

// The memory of the model the data file at Path loads into.
std::uint64_t MemoryOfFile(const QString &Path)
{
    TModelFixture Model;
    DecodeProfs(ReadAllBytes(Path).toStdString(), Model.Profs, Model.CurFach);
    return ModelMemory(Model.Profs);
}

struct TCommandResult
{
    int Code = -1;
    QString Err;
};

// The command line in this process, through the entry the program uses, so that the guard holds.
TCommandResult RunCommand(const QStringList &Arguments)
{
    const TCommandLine Line(QStringList{"semtaro"} + Arguments);
    const TCapturedStreams Streams;
    TCommandResult Result;
    if (!Streams.Open())
        return Result;
    Result.Code = Line.Run(Streams.Out, Streams.Err);
    Result.Err = Streams.ErrText();
    return Result;
}

// The real program (SEMTARO_PROGRAM) with its address space limited to Limit bytes, as "ulimit -v"
// limits it; the exit code (-1 when it did not end) and what it wrote to standard error.
TCommandResult RunLimited(const QStringList &Arguments, const QString &Dir, rlim_t Limit)
{
    QProcess P;
    QProcessEnvironment Env;
    Env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    P.setProcessEnvironment(Env);
    P.setWorkingDirectory(Dir);
    P.setChildProcessModifier([Limit] {
        const rlimit Set{Limit, Limit};
        ::setrlimit(RLIMIT_AS, &Set);
    });
    P.start(qEnvironmentVariable("SEMTARO_PROGRAM"), Arguments);
    TCommandResult Result;
    if (!P.waitForFinished(120000) || P.exitStatus() != QProcess::NormalExit)
        return Result;
    Result.Code = P.exitCode();
    Result.Err = QString::fromUtf8(P.readAllStandardError());
    return Result;
}

enum TGrowth
{
    NewProf,
    NewFach,
    Rename,
    Import,
    Redo,
    UndoDelete,
};

} // namespace

class TstModelLimit : public QObject
{
    Q_OBJECT

private slots:
    void changeBeyondTheLimitIsRefused_data();
    void changeBeyondTheLimitIsRefused();
    void fileTooBigIsNeitherCopiedNorSaved();
    void commandLineRefuses_data();
    void commandLineRefuses();
    void limitComesFromTheAddressSpace_data();
    void limitComesFromTheAddressSpace();
};

// Each way the window grows the model, with the limit a few bytes above the model as it stands: the
// error box names the professors and the memory, the list and the data file stay as they were.
void TstModelLimit::changeBeyondTheLimitIsRefused_data()
{
    QTest::addColumn<int>("Growth");
    QTest::addColumn<int>("Profs"); // the professors the plan would have
    QTest::newRow("Neuer Professor") << int(NewProf) << 4;
    QTest::newRow("Neues Fach") << int(NewFach) << 3;
    QTest::newRow("a longer name edited in place") << int(Rename) << 3;
    QTest::newRow("Importieren") << int(Import) << 4;
    QTest::newRow("redo of Neuer Professor") << int(Redo) << 4;
    QTest::newRow("undo of Professor löschen") << int(UndoDelete) << 3;
}

void TstModelLimit::changeBeyondTheLimitIsRefused()
{
    QFETCH(int, Growth);
    QFETCH(int, Profs);
    TLimitFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    if (Growth == Redo) {
        NewProfessor(F, QStringLiteral("Dr. Weber"));
        Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    } else if (Growth == UndoDelete) {
        Form->ListView1->SetItemIndex(0);
        F.Answers << platform::idYes;
        Form->DelBtn->click();
    }
    QVERIFY2(F.Errors.isEmpty(), qPrintable(F.Errors.join('\n')));
    const QByteArray Before = F.ReadData();
    const QStringList ListBefore = F.Captions(0);
    const QString Plan = F.Dir.filePath(QStringLiteral("plan.csv"));
    QVERIFY(WriteAllBytes(Plan, CsvHeader + "Dr. Neu;Chemie;CH;WS;2031;2\r\n"));
    {
        const sys::TModelMemoryLimitGuard Limit(ModelMemory(*Form->Profs) + 8);
        switch (Growth) {
        case NewProf:
            NewProfessor(F, QStringLiteral("Dr. Weber"));
            break;
        case NewFach: {
            Form->ListView1->SetItemIndex(1);
            TWhenModal Act(&F.Prof, [&] {
                TWhenModal Add(&F.Fach, [&] { EnterFach(F.Fach, QStringLiteral("Chemie"), QStringLiteral("CH")); });
                F.Prof.NewBtn->click();
                F.Prof.OkBtn->click();
            });
            Form->EditBtn->click();
            QVERIFY(Act.Ran());
            break;
        }
        case Rename:
            QVERIFY(RenameInPlace(Form, 1, QStringLiteral("Prof. Dr. Müller-Lüdenscheid von Hohenberg")));
            break;
        case Import: {
            TFileDialogGuard Dialog{
                [&](platform::TFileDialogKind, const QString &, const QString &, const QString &Filter) {
                    return platform::TFileChoice{Plan, Filter};
                }};
            F.Answers << platform::idYes;
            Form->ImportBtn->click();
            break;
        }
        case Redo:
            Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Y));
            break;
        default:
            Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
        }
        QCOMPARE(F.Errors.size(), 1);
        QVERIFY2(F.Errors[0].contains(QStringLiteral("Zu wenig Arbeitsspeicher: der Plan mit %1 Professoren bräuchte "
                                                     "etwa ")
                                          .arg(Profs)),
                 qPrintable(F.Errors[0]));
        QVERIFY2(F.Errors[0].contains(QStringLiteral("Die Änderung wird nicht gemacht")), qPrintable(F.Errors[0]));
        QCOMPARE(F.ReadData(), Before);
        QCOMPARE(F.Captions(0), ListBefore);
        if (Growth == Redo || Growth == UndoDelete) {
            // The step refused stays as it was: taking it the other way changes nothing either.
            Press(Form, QKeyCombination(Qt::CTRL, Growth == Redo ? Qt::Key_Z : Qt::Key_Y));
            QCOMPARE(F.Captions(0), ListBefore);
            QCOMPARE(F.ReadData(), Before);
        }
    }
    QVERIFY(!Form->Unsaved());
    if (Growth == Redo || Growth == UndoDelete) {
        // Within the limit again, the same key makes the change.
        Press(Form, QKeyCombination(Qt::CTRL, Growth == Redo ? Qt::Key_Y : Qt::Key_Z));
        QCOMPARE(F.Captions(0).size(), Profs);
        QVERIFY(F.ReadData() != Before);
    }
}

// A data file whose model needs one byte more than the machine allows: the window says so, shows an
// empty list, copies nothing aside, and no command changes the plan or saves over the file.
void TstModelLimit::fileTooBigIsNeitherCopiedNorSaved()
{
    TLimitFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    const QByteArray Bytes = F.ReadData();
    const QStringList Files = EntriesWithoutSystem(F.Dir.path());
    const sys::TModelMemoryLimitGuard Limit(MemoryOfFile(F.DataPath()) - 1);
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    const QString TooBig = QStringLiteral("Die Datei „%1“ ist zu groß für diesen Rechner").arg(F.DataPath());
    QCOMPARE(F.Errors.size(), 1);
    QVERIFY2(F.Errors[0].contains(TooBig), qPrintable(F.Errors[0]));
    QVERIFY(Form->TooBig());
    QCOMPARE(F.Captions(0), QStringList{});
    QCOMPARE(EntriesWithoutSystem(F.Dir.path()), Files);
    QVERIFY(!Form->NewBtn->isEnabled());
    QVERIFY(!Form->EditBtn->isEnabled());
    QVERIFY(!Form->ImportBtn->isEnabled());
    // Delete stays the button Escape presses, and refuses at once.
    F.Answers << platform::idYes;
    Form->DelBtn->click();
    QCOMPARE(F.Errors.size(), 2);
    QVERIFY2(F.Errors[1].contains(TooBig), qPrintable(F.Errors[1]));
    QVERIFY(F.Questions.isEmpty());
    // Reached otherwise than by their buttons, the commands refuse too, before any dialog.
    QVERIFY_THROWS_EXCEPTION(EDataFileTooBig, Form->NewBtnClick());
    QVERIFY_THROWS_EXCEPTION(EDataFileTooBig, Form->EditBtnClick());
    QVERIFY_THROWS_EXCEPTION(EDataFileTooBig, Form->ImportBtnClick());
    QVERIFY_THROWS_EXCEPTION(EDataFileTooBig, Form->SaveAll());
    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Y));
    QVERIFY(Form->close());
    QCOMPARE(F.ReadData(), Bytes);
    QVERIFY(!F.DataRewritten());
    QCOMPARE(EntriesWithoutSystem(F.Dir.path()), Files);
}

// The command line under the same limit: an import beyond it ends with 5, naming the professors and
// the memory, and writes nothing; every command on a data file beyond it ends with 3 in the window's
// words.
void TstModelLimit::commandLineRefuses_data()
{
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<qint64>("Slack"); // the limit less the memory of the data file's model
    QTest::addColumn<int>("Code");
    QTest::addColumn<QString>("Said");
    const QString Growth = QStringLiteral("Zu wenig Arbeitsspeicher: der Plan mit 5 Professoren bräuchte etwa ");
    const QString TooBig = QStringLiteral("Die Datei „%1“ ist zu groß für diesen Rechner: ");
    QTest::newRow("import beyond the limit") << QStringList{"import", "plan.csv"} << qint64(8) << 5 << Growth;
    QTest::newRow("import to one byte below what it needs")
        << QStringList{"import", "plan.csv"} << qint64(-1) << 5 << Growth;
    QTest::newRow("import of a data file too big") << QStringList{"import", "plan.csv"} << qint64(-1) << 3 << TooBig;
    QTest::newRow("liste of a data file too big") << QStringList{"liste", "WS", "2031"} << qint64(-1) << 3 << TooBig;
    QTest::newRow("export of a data file too big") << QStringList{"export", "out.csv"} << qint64(-1) << 3 << TooBig;
    QTest::newRow("plan of a data file too big") << QStringList{"plan", "WS", "2031"} << qint64(-1) << 3 << TooBig;
}

void TstModelLimit::commandLineRefuses()
{
    QFETCH(QStringList, Arguments);
    QFETCH(qint64, Slack);
    QFETCH(int, Code);
    QFETCH(QString, Said);
    QTemporaryDir Dir;
    const QString Data = Dir.filePath(QStringLiteral("options.dat"));
    QVERIFY(WriteAllBytes(Data, DataFileBytes(ThreeProfs())));
    QVERIFY(WriteAllBytes(Dir.filePath(QStringLiteral("plan.csv")),
                          CsvHeader + "Dr. Neu;Chemie;CH;WS;2031;2\r\nDr. Zwei;Physik;PH;SS;2031;2\r\n"));
    const QByteArray Bytes = ReadAllBytes(Data);
    const QStringList Before = Entries(Dir.path());
    std::uint64_t Limit = MemoryOfFile(Data) + std::uint64_t(Slack);
    if (Code == 5 && Slack < 0) {
        // One byte below the plan with the import made: the same import goes through with one more.
        TModelFixture Merged;
        DecodeProfs(Bytes.toStdString(), Merged.Profs, Merged.CurFach);
        Merged.AddProf("Dr. Neu", {{"Chemie", "CH", 2, 2031, 2}});
        Merged.AddProf("Dr. Zwei", {{"Physik", "PH", 1, 2031, 2}});
        Limit = ModelMemory(Merged.Profs) - 1;
    }
    const QString Here = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Dir.path()));
    TCommandResult Result;
    {
        const sys::TModelMemoryLimitGuard Guard(Limit);
        Result = RunCommand(Arguments + QStringList{"--datei", Data});
    }
    QVERIFY(QDir::setCurrent(Here));
    QVERIFY2(Result.Code == Code, qPrintable(QStringLiteral("exit %1: %2").arg(Result.Code).arg(Result.Err)));
    QVERIFY2(Result.Err.contains(Said.contains("%1") ? Said.arg(Data) : Said), qPrintable(Result.Err));
    QCOMPARE(ReadAllBytes(Data), Bytes);
    QCOMPARE(Entries(Dir.path()), Before);
    if (Code == 5) {
        QVERIFY2(Result.Err.contains("Die Datendatei bleibt unverändert"), qPrintable(Result.Err));
        // With the limit at what the import needs, it goes through.
        const sys::TModelMemoryLimitGuard Guard(Limit + 1);
        QVERIFY(QDir::setCurrent(Dir.path()));
        Result = RunCommand(Arguments + QStringList{"--datei", Data});
        QVERIFY(QDir::setCurrent(Here));
        QVERIFY2(Slack > 0 || Result.Code == 0, qPrintable(Result.Err));
        if (Slack < 0)
            QVERIFY(ReadAllBytes(Data) != Bytes);
    }
}

// The real program under "ulimit -v" of 1 GiB allows the model 512 MB: 200,000 professors with one
// subject each (their first blocks of 100 subject records take about 650 MB) are refused as a data
// file and as an import; 2,000 of them are not.
void TstModelLimit::limitComesFromTheAddressSpace_data()
{
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<int>("InFile"); // professors in the data file
    QTest::addColumn<int>("Imported");
    QTest::addColumn<int>("Code");
    QTest::addColumn<QString>("Said");
    QTest::newRow("a data file that fits") << QStringList{"plan", "WS", "2031"} << 2000 << 0 << 0 << QString();
    QTest::newRow("a data file beyond the limit")
        << QStringList{"plan", "WS", "2031"} << 200000 << 0 << 3
        << "“ ist zu groß für diesen Rechner: ihr Inhalt bräuchte mehr als die 512 MB Arbeitsspeicher";
    QTest::newRow("an import that fits") << QStringList{"import", "plan.csv"} << 0 << 2000 << 0 << QString();
    QTest::newRow("an import beyond the limit")
        << QStringList{"import", "plan.csv"} << 0 << 200000 << 5
        << "Zu wenig Arbeitsspeicher: der Plan mit 200.000 Professoren bräuchte etwa ";
}

void TstModelLimit::limitComesFromTheAddressSpace()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than the limit this test sets");
#endif
    QFETCH(QStringList, Arguments);
    QFETCH(int, InFile);
    QFETCH(int, Imported);
    QFETCH(int, Code);
    QFETCH(QString, Said);
    QTemporaryDir Dir;
    const QString Data = Dir.filePath(QStringLiteral("options.dat"));
    QByteArray Bytes = Le32(InFile);
    for (int I = 0; I < InFile; ++I)
        Bytes +=
            Counted("Prof. Dr. Nummer " + QByteArray::number(I)) + Le32(1) + FachEntry("Analysis", "AN", 2, 2031, 2);
    QVERIFY(WriteAllBytes(Data, Bytes));
    QByteArray Plan = CsvHeader;
    for (int I = 0; I < Imported; ++I)
        Plan += "Prof. Dr. Nummer " + QByteArray::number(I) + ";Analysis;AN;WS;2031;2\r\n";
    QVERIFY(WriteAllBytes(Dir.filePath(QStringLiteral("plan.csv")), Plan));
    const TCommandResult Result = RunLimited(Arguments + QStringList{"--datei", Data}, Dir.path(), rlim_t(1) << 30);
    QVERIFY2(Result.Code == Code, qPrintable(QStringLiteral("exit %1: %2").arg(Result.Code).arg(Result.Err)));
    QVERIFY2(Result.Err.contains(Said), qPrintable(Result.Err));
    if (Code != 0) {
        QCOMPARE(ReadAllBytes(Data), Bytes);
        QCOMPARE(Entries(Dir.path()), (QStringList{"options.dat", "plan.csv"}));
    }
}

QTEST_MAIN(TstModelLimit)
#include "tst_modellimit.moc"
