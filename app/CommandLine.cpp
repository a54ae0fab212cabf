// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "app/Language.h"
#include "datafile/DataFileLock.h"
#include "datafile/DataPlace.h"
#include "model/DataFile.h"
#include "model/DataFileState.h"
#include "model/Errors.h"
#include "model/PlanCsv.h"
#include "model/ProfModel.h"
#include "model/Versions.h"
#include "output/ExportFile.h"
#include "output/ImportFile.h"
#include "output/ImportTexts.h"
#include "output/ListOutput.h"
#include "platform/Application.h"
#include "platform/ErrorText.h"
#include "schedule/DueSemesters.h"
#include "schedule/ListSemester.h"
#include "schedule/LoadPlan.h"
#include "schedule/Semester.h"
#include "system/FileError.h"
#include "system/FileIo.h"
#include "system/FileReader.h"
#include "system/Windows1252.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

using platform::Quoted;

namespace {

// A command that cannot go on: what the standard error says, and the exit code.
class ECommandFailed : public std::runtime_error
{
public:
    ECommandFailed(TExitCode Code, const QString &Message) : std::runtime_error(Message.toStdString()), Code(Code) {}
    TExitCode Code;
};

[[noreturn]] void Fail(TExitCode Code, const QString &Message)
{
    throw ECommandFailed(Code, Message);
}

// Where a command writes, for the one run going on.
struct TStreams
{
    std::FILE *Out = stdout;
    std::FILE *Err = stderr;
};
TStreams Streams;

// The first failure to write to the standard output (its errno), which ends the run with
// exOutputFailed; 0 while there is none.
int OutError = 0;

void Print(std::FILE *To, const QString &Text)
{
    const QByteArray Bytes = Text.toUtf8();
    if (std::fwrite(Bytes.constData(), 1, static_cast<std::size_t>(Bytes.size()), To) !=
            static_cast<std::size_t>(Bytes.size()) &&
        To == Streams.Out && OutError == 0)
        OutError = errno != 0 ? errno : EIO;
}

// What the standard error says when the standard output cannot take what is written to it.
QString OutputFailedText(const QString &Cause)
{
    return QStringLiteral("Die Standardausgabe kann nicht geschrieben werden: %1").arg(Cause);
}

// "-" as an output file names the standard output, as it does for any Unix tool; a file of that name
// is "./-".
bool IsStandardOutput(const QString &FileName)
{
    return FileName == QLatin1String("-");
}

// Bytes on the standard output, all of them, exactly as the file they stand for would get them. They
// go to the descriptor, which sys::WriteAll writes to the end through short writes and interrupted
// calls where the stream would give up; what the stream still holds goes first, and a failure of its
// own is WithOutputChecked's to report. Throws ESaveError, which ends the command with exOutputFailed.
void WriteStandardOutput(std::string_view Bytes)
{
    std::fflush(Streams.Out);
    try {
        sys::WriteAll(fileno(Streams.Out), Bytes);
    } catch (const sys::EFileError &E) {
        throw ESaveError(OutputFailedText(QString::fromLocal8Bit(E.what())).toStdString());
    }
}

// What a command was doing when it failed: reading the data file until its model is read, making its
// output afterwards. An error the command did not foresee (no memory, say) ends it with that code.
TExitCode Doing = exDataUnreadable;

// The model of the data file at Path, read as it stands: nothing is locked, copied aside or written.
// A data file not made yet is an empty model.
void ReadModel(const std::string &Path, TProfModel &Model)
{
    Doing = exDataUnreadable;
    try {
        if (const std::optional<std::string> Bytes = sys::ReadWholeFile(Path))
            DecodeProfs(*Bytes, Model.Profs, Model.CurFach);
    } catch (const EModelTooBig &E) {
        // In the words the window has for the same file.
        Fail(exDataUnreadable, platform::MessageText(DataFileTooBigText(Path, E.Limit)));
    } catch (const std::exception &E) {
        Fail(exDataUnreadable, QStringLiteral("Die Datendatei %1 kann nicht gelesen werden: %2")
                                   .arg(Quoted(platform::QtPath(Path)), platform::ExceptionText(E)));
    }
    Doing = exOutputFailed;
}

// An option of a command: its name, the name of its value (none for a switch) and what it does.
struct TOptionEntry
{
    const char *Name;
    const char *Value;
    const char *Help;
};

class TCommand;
using THandler = int (*)(const TCommand &, const std::string &DataPath);

// One command of the table: its name, its arguments as the help names them, its whole synopsis as the
// man page has it, what it does, how many arguments it takes, its options and what runs it.
struct TCommandEntry
{
    const char *Name;
    const char *Arguments;
    const char *Synopsis;
    const char *Help;
    qsizetype Min;
    qsizetype Max;
    std::vector<TOptionEntry> Options;
    THandler Handler;
};

// The options every command takes, besides its own.
const TOptionEntry CommonOptions[] = {
    {"datei", "PFAD", "eine andere Datendatei als die übliche"},
    {"sprache", "SPRACHE", "die Sprache des Fensters"},
};

// The arguments of one command, checked against what its entry of the table allows.
class TCommand
{
public:
    TCommand(const TArgumentParser &Parser, QStringList Arguments) : Parser(Parser), Arguments(std::move(Arguments)) {}

    // Wrong use unless the command got between Min and Max arguments and no option but its own.
    void Check(const TCommandEntry &Entry) const
    {
        if (Arguments.size() < Entry.Min)
            Fail(exWrongUse, QStringLiteral("Es fehlen Angaben."));
        if (Arguments.size() > Entry.Max)
            Fail(exWrongUse, QStringLiteral("Zu viele Angaben: %1.").arg(Quoted(Arguments.mid(Entry.Max).join(' '))));
        for (const QString &Option : Parser.OptionNames()) {
            const auto Named = [&Option](const TOptionEntry &O) { return Option == QLatin1String(O.Name); };
            if (std::none_of(std::begin(CommonOptions), std::end(CommonOptions), Named) &&
                std::none_of(Entry.Options.begin(), Entry.Options.end(), Named))
                Fail(exWrongUse, QStringLiteral("Die Option --%1 gehört nicht zu diesem Befehl.").arg(Option));
        }
    }

    const QString &At(qsizetype I) const { return Arguments[I]; }
    qsizetype Count() const { return Arguments.size(); }
    bool IsSet(const QString &Option) const { return Parser.IsSet(Option); }
    QString Value(const QString &Option) const { return Parser.Value(Option); }

private:
    const TArgumentParser &Parser;
    QStringList Arguments;
};

TSemester Semester(const QString &Text)
{
    if (const std::optional<TSemester> S = ParseSemester(Text.toStdString()))
        return *S;
    Fail(exWrongUse, QStringLiteral("%1 ist kein Semester: SS oder WS.").arg(Quoted(Text)));
}

std::int32_t Number(const QString &Text, std::int32_t Min, std::int32_t Max, const QString &What)
{
    const TParsedNumber Parsed = ParseNumber(Text.toStdString(), Min, Max);
    if (Parsed.Status != TParsedNumber::Ok)
        Fail(exWrongUse, QStringLiteral("%1 ist keine gültige Angabe für %2: eine Zahl von %3 bis %4.")
                             .arg(Quoted(Text), What)
                             .arg(Min)
                             .arg(Max));
    return Parsed.Value;
}

std::int32_t Year(const QString &Text)
{
    return Number(Text, FirstYear, LastYear, QStringLiteral("JAHR"));
}

// A semester and its year in one text: "WS2026", "WS 2026", " ws 2026".
TSemesterYear SemesterAndYear(const QString &Text)
{
    const QString Trimmed = QString::fromStdString(std::string(TrimmedBlanks(Text.toStdString())));
    return {Semester(Trimmed.left(2)), Year(Trimmed.mid(2))};
}

int ScreenDpi()
{
    const QScreen *Screen = QGuiApplication::primaryScreen();
    return Screen ? qRound(Screen->logicalDotsPerInchY()) : 96;
}

// The list on the standard output, in a PDF or CSV file, or as a print job.
void WriteList(const TCommand &C, const TSemesterList &List, const std::string &SemesterText)
{
    try {
        if (C.IsSet("csv")) {
            const QString FileName = C.Value("csv");
            if (IsStandardOutput(FileName))
                WriteStandardOutput(ListCsv(List.Entries, SemesterText));
            else
                SaveListCsv(FileName, List.Entries, SemesterText);
        } else if (C.IsSet("pdf") || C.IsSet("drucken")) {
            // The document the output window shows: its font, and the attributes of a fresh view.
            QTextDocument Doc;
            Doc.setDefaultFont(ListViewFont());
            FillListDocument(Doc, List.Lines, QTextCharFormat());
            if (!C.IsSet("pdf"))
                PrintList(Doc, ScreenDpi());
            else if (IsStandardOutput(C.Value("pdf")))
                WriteStandardOutput(ListPdf(Doc, ScreenDpi()));
            else
                SaveListPdf(C.Value("pdf"), Doc, ScreenDpi());
        } else {
            for (const TListLine &Line : List.Lines)
                Print(Streams.Out, QString::fromStdString(sys::Utf8FromWindows1252(Line.Text)) + '\n');
        }
    } catch (const EPdfError &E) {
        // Only from the way to the standard output: SaveListPdf words the same errors for its file.
        Fail(exOutputFailed, OutputFailedText(QString::fromUtf8(E.what())));
    } catch (const std::runtime_error &E) {
        Fail(exOutputFailed, platform::ExceptionText(E));
    }
}

int List(const TCommand &C, const std::string &DataPath)
{
    if (int(C.IsSet("pdf")) + int(C.IsSet("csv")) + int(C.IsSet("drucken")) > 1)
        Fail(exWrongUse, QStringLiteral("Nur eine von --pdf, --csv und --drucken."));
    const TSemester S = Semester(C.At(0));
    const std::int32_t Y = Year(C.At(1));
    TProfModel Model;
    ReadModel(DataPath, Model);
    const TSemesterList List = BuildSemesterList(Model.Profs, SemesterIndex(S), SemesterAbbrev(S), Y);
    WriteList(C, List, SemesterName(S, Y));
    return exDone;
}

int Export(const TCommand &C, const std::string &DataPath)
{
    TProfModel Model;
    ReadModel(DataPath, Model);
    try {
        const std::string Csv = PlanToCsv(Model.Profs);
        if (IsStandardOutput(C.At(0)))
            WriteStandardOutput(Csv);
        else
            SaveFileSafely(C.At(0), Csv);
    } catch (const std::exception &E) {
        Fail(exOutputFailed, platform::ExceptionText(E));
    }
    return exDone;
}

// The plan file of an import, checked; its errors end the command, all of them, one a line. What it
// takes though unusual is said on the standard error.
TImportFile ReadImport(const QString &FileName)
{
    TImportFile File = ReadImportFile(FileName, std::numeric_limits<std::size_t>::max());
    if (!File.Error.isEmpty())
        Fail(exImportErrors, File.Error);
    if (!File.Warnings.isEmpty())
        Print(Streams.Err, File.Warnings + '\n');
    return File;
}

// Ends the command when the data file could not take the merge: a fault of the import file.
void CheckMergeFits(const QString &FileName, const TDynaArray &Profs, const TPlanMerge &Merge)
{
    const QString Error = MergeLimitText(FileName, Profs, Merge, std::numeric_limits<std::size_t>::max());
    if (!Error.isEmpty())
        Fail(exImportErrors, Error);
}

QString MergeSentence(const QString &FileName, const TPlanMerge &Merge)
{
    return ImportSummary(QFileInfo(FileName).fileName(), Merge);
}

// The data file's lock for a command that writes the file, held until it is destroyed; the command
// ends with exInUse while the window or another command holds it, and with exDataUnreadable when no
// lock can keep two writers apart. Once the lock is ours, what a save of the file cut short left
// beside it goes, as at the window's start: nobody else can be saving it now.
std::unique_ptr<TDataFileLock> LockForWriting(const std::string &DataPath)
{
    const QFileInfo Data(platform::QtPath(DataPath));
    // Two commands started together (two imports from a script) take turns: the second waits for
    // the first rather than fail. A window holds its lock for as long as it runs: not waited for.
    auto Lock = std::make_unique<TDataFileLock>(platform::FileSystemPath(Data.absolutePath() + '/'),
                                                platform::FileSystemPath(Data.fileName()), TDataFileLock::ForCommand,
                                                TDataFileLock::CommandWait);
    if (Lock->State() == TDataFileLock::HeldElsewhere)
        Fail(exInUse, Lock->Message());
    if (Lock->State() == TDataFileLock::Blocked)
        Fail(exDataUnreadable, Lock->Message());
    return Lock;
}

// Ends the import when the model with Merge made would take more memory than this machine allows:
// the file it saved would not load again. Before is from ValuesBeforeMerge.
void RefuseOverMemoryLimit(const TProfModel &Model, const TPlanMerge &Merge, const std::vector<TProfValues> &Before)
{
    const auto Need =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(ModelMemory(Model.Profs)) + MergeGrowth(Merge, Before));
    try {
        CheckModelMemory(Need, Model.Profs.Count() + Merge.Added.size(), ". Die Datendatei bleibt unverändert");
    } catch (const EModelTooBig &E) {
        Fail(exImportErrors, platform::MessageText(E.what()));
    }
}

// Merges the import File into the data file at DataPath under its lock; the merge it made.
TPlanMerge MergeIntoDataFile(const std::string &DataPath, const QString &FileName, TImportFile File)
{
    const std::unique_ptr<TDataFileLock> Lock = LockForWriting(DataPath);
    // Read once as it stands, so that a damaged file is reported here and never copied aside.
    {
        TProfModel Check;
        ReadModel(DataPath, Check);
    }
    TProfModel Model;
    TDataFileState State;
    try {
        LoadDataFileAt(DataPath, State, Model.Profs, Model.CurProf, Model.CurFach);
    } catch (const std::exception &E) {
        Fail(exDataUnreadable, platform::ExceptionText(E));
    }
    TPlanMerge Merge = PlanMerge(Model.Profs, std::move(File.Profs), File.Numbered);
    CheckMergeFits(FileName, Model.Profs, Merge);
    if (Merge.Empty())
        return Merge;
    const std::vector<TProfValues> Before = ValuesBeforeMerge(Model.Profs, Model.CurFach, Merge);
    RefuseOverMemoryLimit(Model, Merge, Before);
    // On a shared drive another machine may have taken the lock over while this one stood still
    // (a suspended job): then the file is no longer ours to write.
    if (Lock->State() == TDataFileLock::Held && !Lock->Renew())
        Fail(exInUse, Lock->Message());
    try {
        ApplyPlanMerge(Model.Profs, Model.CurProf, Model.CurFach, Merge, Before);
        const TSaveResult Saved =
            SaveDataFileAt(DataPath, State, Model.Profs, Model.CurProf, Model.CurFach, TSaveCause::Import);
        // Saved; the other version was kept aside.
        if (!Saved.KeptAside.empty())
            Print(Streams.Err, QString::fromStdString(Saved.Message) + '\n');
    } catch (const std::exception &E) {
        Fail(exOutputFailed, platform::ExceptionText(E));
    }
    return Merge;
}

int Import(const TCommand &C, const std::string &DataPath)
{
    TImportFile File = ReadImport(C.At(0));
    if (C.IsSet("probe")) {
        TProfModel Model;
        ReadModel(DataPath, Model);
        const TPlanMerge Merge = PlanMerge(Model.Profs, std::move(File.Profs), File.Numbered);
        CheckMergeFits(C.At(0), Model.Profs, Merge);
        RefuseOverMemoryLimit(Model, Merge, ValuesBeforeMerge(Model.Profs, Model.CurFach, Merge));
        Print(Streams.Out, MergeSentence(C.At(0), Merge) + '\n');
        return exDone;
    }
    const TPlanMerge Merge = MergeIntoDataFile(DataPath, C.At(0), std::move(File));
    Print(Streams.Out, MergeSentence(C.At(0), Merge) + '\n');
    return exDone;
}

int Plan(const TCommand &C, const std::string &DataPath)
{
    const std::int32_t Index = SemesterIndex(Semester(C.At(0)));
    const std::int32_t Y = Year(C.At(1));
    const std::int32_t Count = C.Count() > 2 ? Number(C.At(2), 1, 10000, QStringLiteral("ANZAHL")) : 12;
    TProfModel Model;
    ReadModel(DataPath, Model);
    QString Out;
    for (std::int32_t Offset = 0; Offset < Count; Offset += std::int32_t(PlanLength)) {
        const TPlanSemester First = PlanSemester(Index, Y, std::size_t(Offset));
        const TPlanCounts Counts = LoadPlan(Model.Profs, First.SemesterIndex, static_cast<std::int32_t>(First.Year));
        for (std::int32_t K = 0; K < std::int32_t(PlanLength) && Offset + K < Count; ++K) {
            const TPlanSemester S = PlanSemester(Index, Y, std::size_t(Offset + K));
            Out += QString::fromStdString(SemesterName(SemesterOfIndex(S.SemesterIndex), S.Year)) + ';' +
                   QString::number(Counts[std::size_t(K)]) + '\n';
        }
    }
    Print(Streams.Out, Out);
    return exDone;
}

// The semester "vorschlag" plans from: "INTERVALL SEMESTER JAHR", "--ab WS2026" (or "--ab 'WS 2026'"),
// the older "--ab WS 2026" with the year as the last argument, or else today's semester.
TSemesterYear ProposalStart(const TCommand &C)
{
    if (!C.IsSet("ab")) {
        if (C.Count() == 2)
            Fail(exWrongUse, QStringLiteral("Es fehlen Angaben."));
        if (C.Count() == 3)
            return {Semester(C.At(1)), Year(C.At(2))};
        return platform::CurrentSemester();
    }
    const QString From = C.Value("ab");
    if (ParseSemester(From.toStdString()) && C.Count() == 2)
        return {Semester(From), Year(C.At(1))};
    if (C.Count() > 1)
        Fail(exWrongUse, QStringLiteral("Zu viele Angaben: %1.").arg(Quoted(C.At(1))));
    return SemesterAndYear(From);
}

int Proposal(const TCommand &C, const std::string &DataPath)
{
    const std::int32_t Interval = Number(C.At(0), 1, MaxInterval, QStringLiteral("INTERVALL"));
    const TSemesterYear From = ProposalStart(C);
    const std::int32_t Index = SemesterIndex(From.Semester);
    const auto Y = static_cast<std::int32_t>(From.Year);
    TProfModel Model;
    ReadModel(DataPath, Model);
    const std::optional<std::size_t> Start =
        EvenestStart(LoadPlan(Model.Profs, Index, Y), Interval, Index, Y, LastYear);
    if (!Start) {
        Print(Streams.Out, QStringLiteral("keiner\n"));
        return exDone;
    }
    const TPlanSemester S = PlanSemester(Index, Y, *Start);
    Print(Streams.Out, QString::fromStdString(SemesterName(SemesterOfIndex(S.SemesterIndex), S.Year)) + '\n');
    return exDone;
}

// Where a choice of the data file comes from, for `semtaro datendatei`.
QString ChoiceSource(const TDataFileChoice &Choice)
{
    const QString Settings = Quoted(platform::QtPath(Choice.SettingsFile));
    switch (Choice.Source) {
    case TDataFileChoice::Option:
        return QStringLiteral("gewählt mit --datei");
    case TDataFileChoice::User:
        return QStringLiteral("Ihre Wahl, in %1").arg(Settings);
    case TDataFileChoice::Machine:
        return QStringLiteral("die Wahl für alle Benutzer dieses Rechners, in %1").arg(Settings);
    case TDataFileChoice::Usual:
        break;
    }
    return QStringLiteral("der übliche Ort");
}

// `semtaro datendatei` shows the data file in use and where that choice comes from (the path alone on
// the first line, for scripts); with a path it keeps that file as the user's choice, with --vergessen
// it forgets the user's choice.
int DataFileChoiceCommand(const TCommand &C, const std::string &)
{
    const bool Forget = C.IsSet(QStringLiteral("vergessen"));
    if (Forget && C.Count() > 0)
        Fail(exWrongUse, QStringLiteral("Entweder PFAD oder --vergessen."));
    if (C.Count() > 0) {
        const QFileInfo Chosen(C.At(0));
        if (Chosen.isDir())
            Fail(exWrongUse, QStringLiteral("%1 ist ein Ordner. Geben Sie die Datendatei an, z. B. %2.")
                                 .arg(Quoted(C.At(0)), Quoted(QDir(C.At(0)).filePath(QStringLiteral("options.dat")))));
    }
    if (Forget || C.Count() > 0) {
        if (!RememberDataFile(Forget ? std::string() : platform::FileSystemPath(C.At(0))))
            Fail(exOutputFailed, QStringLiteral("Die Einstellungen %1 können nicht geschrieben werden.")
                                     .arg(Quoted(platform::QtPath(UserSettingsFile()))));
    }
    const TDataFileChoice Choice = ChooseDataFile(platform::FileSystemPath(C.Value(QStringLiteral("datei"))));
    Print(Streams.Out, platform::QtPath(Choice.Path) + '\n' + ChoiceSource(Choice) + '\n');
    return exDone;
}

// "2026-12-17 11:14": when a version was kept, in local time.
QString VersionTime(const TVersionInfo &V)
{
    return QDateTime::fromSecsSinceEpoch(V.Time).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// One line a version, newest first: "NR;JJJJ-MM-TT HH:MM;ANLASS;PROFESSOREN;FÄCHER". A version that does
// not load has no counts, and the standard error says why.
int Versions(const TCommand &, const std::string &DataPath)
{
    const auto Lock = LockForWriting(DataPath);
    const std::vector<TVersionInfo> List = ListVersions(DataPath);
    QString Out;
    QString Notes;
    for (std::size_t I = 0; I < List.size(); ++I) {
        const TVersionInfo &V = List[I];
        Out += QStringLiteral("%1;%2;%3;").arg(I + 1).arg(VersionTime(V), QString::fromUtf8(VersionCauseText(V.Cause)));
        if (V.Loads)
            Out += QStringLiteral("%1;%2").arg(V.Profs).arg(V.Faecher);
        else
            Out += ';';
        Out += '\n';
        if (!V.Loads)
            Notes += QStringLiteral("Version %1 (%2) kann nicht geladen werden: %3\n")
                         .arg(I + 1)
                         .arg(Quoted(platform::QtPath(V.Path)), QString::fromStdString(V.Problem));
    }
    Print(Streams.Out, Out);
    Print(Streams.Err, Notes);
    return exDone;
}

// Makes version NR the plan; the plan it replaces is kept as a version first.
int Restore(const TCommand &C, const std::string &DataPath)
{
    const auto Lock = LockForWriting(DataPath);
    const std::vector<TVersionInfo> List = ListVersions(DataPath);
    const QString &Text = C.At(0);
    const TParsedNumber Nr = ParseNumber(Text.toStdString(), 1, std::numeric_limits<std::int32_t>::max());
    if (Nr.Status != TParsedNumber::Ok || static_cast<std::size_t>(Nr.Value) > List.size())
        Fail(
            exWrongUse,
            List.empty()
                ? QStringLiteral("%1 nennt keine Version: es gibt keine.").arg(Quoted(Text))
                : QStringLiteral("%1 nennt keine Version: eine Zahl von 1 bis %2.").arg(Quoted(Text)).arg(List.size()));
    const TVersionInfo &V = List[static_cast<std::size_t>(Nr.Value) - 1];
    const QString Refused = QStringLiteral("Version %1 (%2) kann nicht wiederhergestellt werden: %3")
                                .arg(Nr.Value)
                                .arg(Quoted(platform::QtPath(V.Path)));
    if (!V.Loads)
        Fail(exDataUnreadable, Refused.arg(QString::fromStdString(V.Problem)));
    TProfModel Model;
    try {
        LoadVersion(V, Model.Profs, Model.CurProf, Model.CurFach);
    } catch (const std::exception &E) {
        Fail(exDataUnreadable, platform::ExceptionText(E));
    }
    // Under the lock, whatever lies in the data file's place is the plan being replaced: a state told
    // of nothing takes it for its own, and the save keeps it as a version.
    TDataFileState State;
    if (Lock->State() == TDataFileLock::Held && !Lock->Renew())
        Fail(exInUse, Lock->Message());
    try {
        SaveDataFileAt(DataPath, State, Model.Profs, Model.CurProf, Model.CurFach, TSaveCause::Restore);
    } catch (const std::exception &E) {
        Fail(exOutputFailed, platform::ExceptionText(E));
    }
    Print(Streams.Out, QStringLiteral("Version %1 vom %2 ist jetzt der Plan.\n").arg(Nr.Value).arg(VersionTime(V)));
    return exDone;
}

// The commands. The help shows Arguments and Help, then each option; the man page's synopsis is Synopsis.
const std::vector<TCommandEntry> &Commands()
{
    static const std::vector<TCommandEntry> Table = {
        {"liste",
         "SEMESTER JAHR",
         "SEMESTER JAHR [--pdf DATEI | --csv DATEI | --drucken]",
         "die Evaluationsliste des Semesters als Text, z. B. \"liste WS 2026\"",
         2,
         2,
         {{"pdf", "DATEI", "... als PDF-Datei, wie \"Speichern unter...\" sie schreibt"},
          {"csv", "DATEI", "... als CSV-Datei, wie \"Speichern unter...\" sie schreibt"},
          {"drucken", nullptr, "... als ein Druckauftrag auf dem Standarddrucker, wie \"Drucken\""}},
         List},
        {"export",
         "DATEI.csv",
         "DATEI.csv",
         "den ganzen Plan als CSV-Datei schreiben, wie \"Exportieren...\"",
         1,
         1,
         {},
         Export},
        {"import",
         "DATEI.csv",
         "DATEI.csv [--probe]",
         "eine CSV-Datei in den Plan übernehmen, wie \"Importieren...\"",
         1,
         1,
         {{"probe", nullptr, "nur prüfen und berichten, nichts ändern"}},
         Import},
        {"plan",
         "SEMESTER JAHR [ANZAHL]",
         "SEMESTER JAHR [ANZAHL]",
         "je Semester eine Zeile \"WS 2026/2027;5\", ANZAHL Semester (sonst 12)",
         2,
         3,
         {},
         Plan},
        {"vorschlag",
         "INTERVALL [SEMESTER JAHR]",
         "INTERVALL [SEMESTER JAHR | --ab SEMESTER]",
         "der gleichmäßigste Beginn für ein neues Fach ab SEMESTER JAHR (sonst ab heute)",
         1,
         3,
         {{"ab", "SEMESTER", "... ab diesem Semester, z. B. \"--ab WS2026\""}},
         Proposal},
        {"datendatei",
         "[PFAD]",
         "[PFAD | --vergessen]",
         "die Datendatei und woher die Wahl kommt; mit PFAD diese dauerhaft wählen",
         0,
         1,
         {{"vergessen", nullptr, "... die eigene Wahl vergessen"}},
         DataFileChoiceCommand},
        {"versionen",
         "",
         "",
         "die aufbewahrten früheren Stände des Plans, je Zeile \"NR;JJJJ-MM-TT HH:MM;ANLASS;PROFESSOREN;FÄCHER\", "
         "der neueste als 1",
         0,
         0,
         {},
         Versions},
        {"wiederherstellen",
         "NR",
         "NR",
         "den früheren Stand NR (wie \"versionen\" ihn nennt) zum Plan machen; der bisherige wird aufbewahrt",
         1,
         1,
         {},
         Restore},
    };
    return Table;
}

const TCommandEntry *FindCommand(const QString &Name)
{
    for (const TCommandEntry &Entry : Commands()) {
        if (Name == QLatin1String(Entry.Name))
            return &Entry;
    }
    return nullptr;
}

// "  liste SEMESTER JAHR          die Evaluationsliste ...": Left padded to Width, then Right; a Left too
// long for it stands on a line of its own.
QString HelpLine(const QString &Left, const QString &Right, qsizetype Width)
{
    if (Left.size() + 1 > Width)
        return Left + '\n' + QString(Width + 1, ' ') + Right + '\n';
    return Left.leftJustified(Width + 1) + Right + '\n';
}

QString HelpText()
{
    QString Text = QStringLiteral("Aufruf: semtaro [BEFEHL ...] [OPTIONEN]\n"
                                  "\n"
                                  "Ohne Befehl öffnet Semtaro sein Fenster. Mit einem Befehl arbeitet es ohne Fenster "
                                  "und ohne\n"
                                  "Bildschirm, gibt Deutsch aus und endet mit einem Rückgabewert.\n"
                                  "\n"
                                  "Befehle:\n");
    for (const TCommandEntry &Entry : Commands()) {
        Text += HelpLine(QStringLiteral("  %1 %2").arg(QLatin1String(Entry.Name), QString::fromUtf8(Entry.Arguments)),
                         QString::fromUtf8(Entry.Help), 30);
        for (const TOptionEntry &Option : Entry.Options) {
            QString Left = QStringLiteral("      --") + QLatin1String(Option.Name);
            if (Option.Value)
                Left += ' ' + QLatin1String(Option.Value);
            Text += HelpLine(Left, QString::fromUtf8(Option.Help), 30);
        }
    }
    Text += QStringLiteral("\n"
                           "SEMESTER ist SS oder WS, groß oder klein geschrieben; JAHR eine Jahreszahl von 1900 bis "
                           "9999.\n"
                           "\n"
                           "Bei liste --pdf, liste --csv und export steht - als Datei für die Standardausgabe: Sie\n"
                           "bekommt genau die Bytes der Datei und sonst nichts, z. B. semtaro export - | gzip > "
                           "plan.csv.gz.\n"
                           "Eine Datei namens - ist ./-.\n"
                           "\n"
                           "Die Datendatei: die mit --datei, sonst die eigene Wahl (semtaro datendatei PFAD, in\n"
                           "~/.config/Semtaro/Semtaro.conf), sonst die Wahl für alle Benutzer des Rechners (Schlüssel\n"
                           "Datendatei in /etc/xdg/Semtaro/Semtaro.conf), sonst der übliche Ort.\n"
                           "\n"
                           "Optionen:\n"
                           "  --datei PFAD                 eine andere Datendatei als die übliche, auch im Fenster\n"
                           "  --sprache de|en              die Sprache des Fensters\n"
                           "  -h, --help                   diese Hilfe\n"
                           "  -v, --version                die Version\n"
                           "\n"
                           "Rückgabewerte:\n"
                           "  0  erledigt\n"
                           "  1  die Datendatei ist in Gebrauch: Semtaro läuft mit ihr\n"
                           "  2  falscher Aufruf\n"
                           "  3  die Datendatei kann nicht gelesen werden, auch weil sie zu groß für diesen "
                           "Rechner ist\n"
                           "  4  die Ausgabe kann nicht geschrieben werden, auch die Standardausgabe, oder sie\n"
                           "     wäre die Datendatei oder eine ihrer Dateien\n"
                           "  5  die Importdatei hat Fehler, oder der Plan würde mit ihr zu groß für diesen "
                           "Rechner\n");
    return Text;
}

// Qt's own options of the window, which QGuiApplication and QApplication take from the arguments when
// they are made: whether each takes a value. Written "-style windows" or "-style=windows".
struct TQtOption
{
    const char *Name;
    bool TakesValue;
};
constexpr TQtOption QtWindowOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"geometry", true},      {"qwindowicon", true},
    {"icon", true},          {"qwindowtitle", true},
    {"title", true},         {"session", true},
    {"display", true},       {"name", true},
    {"style", true},         {"stylesheet", true},
    {"reverse", false},      {"widgetcount", false},
    {"nograb", false},       {"dograb", false},
    {"sync", false},         {"testability", false},
};

// Arguments without Qt's window options, which are not ours to parse.
QStringList WithoutQtOptions(const QStringList &Arguments)
{
    QStringList Ours;
    for (qsizetype I = 0; I < Arguments.size(); ++I) {
        const QString &Argument = Arguments[I];
        const TQtOption *Found = nullptr;
        if (I > 0 && Argument.startsWith('-') && !Argument.startsWith(QLatin1String("--"))) {
            const QString Name = Argument.mid(1).section('=', 0, 0);
            for (const TQtOption &Option : QtWindowOptions) {
                if (Name == QLatin1String(Option.Name))
                    Found = &Option;
            }
        }
        if (!Found) {
            Ours << Argument;
            continue;
        }
        if (Found->TakesValue && !Argument.contains('='))
            ++I;
    }
    return Ours;
}

void AddOptions(TArgumentParser &Parser)
{
    Parser.AddOption({QStringLiteral("help"), QStringLiteral("h"), QStringLiteral("?")});
    Parser.AddOption({QStringLiteral("version"), QStringLiteral("v")});
    for (const TOptionEntry &Option : CommonOptions)
        Parser.AddOption({QLatin1String(Option.Name)}, QLatin1String(Option.Value));
    QStringList Added;
    for (const TCommandEntry &Entry : Commands()) {
        for (const TOptionEntry &Option : Entry.Options) {
            if (Added.contains(QLatin1String(Option.Name)))
                continue;
            Added << QLatin1String(Option.Name);
            Parser.AddOption({QLatin1String(Option.Name)}, Option.Value ? QLatin1String(Option.Value) : QString());
        }
    }
}

// The data file a command works on: the one the window would open (app/DataPlace.h). A --datei in a folder that is not
// there ends the command before anything else is done: the lock would make the whole path, and a
// command that only reads would take the missing file for an empty plan.
std::string DataPathOf(const TArgumentParser &Parser)
{
    if (!Parser.IsSet(QStringLiteral("datei")))
        return ChooseDataFile().Path;
    const QString Given = Parser.Value(QStringLiteral("datei"));
    if (Given.isEmpty())
        Fail(exWrongUse, QStringLiteral("Nach der Option --datei fehlt PFAD: ein leerer Pfad nennt keine Datei."));
    const QFileInfo Folder(QFileInfo(Given).absolutePath());
    if (!Folder.exists())
        Fail(exDataUnreadable,
             QStringLiteral("Den Ordner %1 der Datendatei gibt es nicht.").arg(Quoted(Folder.filePath())));
    if (!Folder.isDir())
        Fail(exDataUnreadable, QStringLiteral("%1 ist kein Ordner; die Datendatei kann nicht darin liegen.")
                                   .arg(Quoted(Folder.filePath())));
    return ChooseDataFile(platform::FileSystemPath(Given)).Path;
}

// Runs the command the positional arguments name; throws ECommandFailed for wrong use and failures.
int Dispatch(const TArgumentParser &Parser)
{
    QStringList Arguments = Parser.PositionalArguments();
    if (Arguments.isEmpty())
        Fail(exWrongUse, QStringLiteral("Falscher Aufruf: ein Befehl fehlt.\n") + HelpText().chopped(1));
    const QString Name = Arguments.takeFirst();
    const TCommandEntry *Entry = FindCommand(Name);
    if (!Entry)
        Fail(exWrongUse, QStringLiteral("%1 ist kein Befehl. semtaro --help zeigt die Befehle.").arg(Quoted(Name)));
    const TCommand Command(Parser, Arguments);
    Command.Check(*Entry);
    const std::string DataPath = DataPathOf(Parser);
    // No output of the command may replace the data file or one of its own files.
    SetGuardedDataFile(DataPath);
    return Entry->Handler(Command, DataPath);
}

// Every failure of a command as its message and exit code; nothing escapes.
int RunGuarded(const TArgumentParser &Parser)
{
    Doing = exDataUnreadable;
    try {
        return Dispatch(Parser);
    } catch (const ECommandFailed &Failed) {
        Print(Streams.Err, QString::fromStdString(Failed.what()) + '\n');
        return Failed.Code;
    } catch (const std::exception &E) {
        Print(Streams.Err, platform::ExceptionText(E) + '\n');
    } catch (...) {
        Print(Streams.Err, QStringLiteral("Unbekannter Fehler\n"));
    }
    return Doing;
}

// What the arguments ask for, done; the exit code.
int RunArguments(const TArgumentParser &Parser, bool Parsed, std::FILE *Out, std::FILE *Err)
{
    if (!Parsed) {
        Print(Err, QStringLiteral("Falscher Aufruf: %1\nsemtaro --help zeigt, wie es geht.\n").arg(Parser.Error()));
        return exWrongUse;
    }
    if (Parser.IsSet(QStringLiteral("help"))) {
        Print(Out, HelpText());
        return exDone;
    }
    if (Parser.IsSet(QStringLiteral("version"))) {
        Print(Out, QStringLiteral("Semtaro %1\n").arg(QCoreApplication::applicationVersion()));
        return exDone;
    }
    return RunGuarded(Parser);
}

// Code, unless the standard output did not take everything written to it (a full disk, a descriptor
// closed at the start): then it says so on the standard error and ends with exOutputFailed, since a
// script must not take a cut listing for the whole one. A reader that went away (the other end of a
// pipe) ends the program before this by SIGPIPE, as it ends any filter.
int WithOutputChecked(int Code)
{
    errno = 0;
    if (std::fflush(Streams.Out) != 0 && OutError == 0)
        OutError = errno != 0 ? errno : EIO;
    if (OutError == 0 && std::ferror(Streams.Out))
        OutError = EIO;
    if (OutError == 0)
        return Code;
    Print(Streams.Err, OutputFailedText(QString::fromLocal8Bit(std::strerror(OutError))) + '\n');
    return Code == exDone ? exOutputFailed : Code;
}

// Qt's own notes (a missing runtime folder and the like) are not the command's output.
void QuietMessages(QtMsgType Type, const QMessageLogContext &, const QString &Message)
{
    if (Type == QtCriticalMsg || Type == QtFatalMsg)
        Print(stderr, Message + '\n');
}

} // namespace

TCommandLine::TCommandLine(const QStringList &Arguments)
{
    AddOptions(Parser);
    Parsed = Parser.Parse(WithoutQtOptions(Arguments));
}

bool TCommandLine::WantsWindow() const
{
    return Parsed && Parser.PositionalArguments().isEmpty() && !Parser.IsSet(QStringLiteral("help")) &&
           !Parser.IsSet(QStringLiteral("version"));
}

QString TCommandLine::DataFile() const
{
    return Parsed ? Parser.Value(QStringLiteral("datei")) : QString();
}

QString TCommandLine::Language() const
{
    return Parsed ? Parser.Value(QStringLiteral("sprache")) : QString();
}

int TCommandLine::Run(std::FILE *Out, std::FILE *Err) const
{
    Streams = {Out, Err};
    OutError = 0;
    return WithOutputChecked(RunArguments(Parser, Parsed, Out, Err));
}

QStringList CommandSynopses()
{
    QStringList Lines;
    for (const TCommandEntry &Entry : Commands())
        Lines << QStringLiteral("semtaro %1 %2")
                     .arg(QLatin1String(Entry.Name), QString::fromUtf8(Entry.Synopsis))
                     .trimmed();
    return Lines;
}

int RunCommandLine(int argc, char **argv, const TCommandLine &Line)
{
    // Nothing is shown: the list is laid out for PDF and printing on the offscreen platform, which
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication App(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Semtaro"));
    QCoreApplication::setApplicationVersion(platform::ApplicationVersion());
    // The command line speaks German: only German's plural forms are installed.
    InstallProgramTranslation(App, TLanguage::German);
    return Line.Run(stdout, stderr);
}
