#include "app/CommandLine.h"

#include "app/DataFileLock.h"
#include "app/DataPlace.h"
#include "app/Language.h"
#include "model/DataFile.h"
#include "model/DataFileState.h"
#include "model/Errors.h"
#include "model/PlanCsv.h"
#include "model/ProfModel.h"
#include "platform/Application.h"
#include "schedule/DueSemesters.h"
#include "schedule/ListSemester.h"
#include "schedule/LoadPlan.h"
#include "system/FileReader.h"
#include "system/Windows1252.h"
#include "ui/ExportFile.h"
#include "ui/ImportFile.h"
#include "ui/ImportTexts.h"
#include "ui/ListOutput.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

namespace {

const char *const HelpText = R"(Aufruf: semtaro [BEFEHL ...] [OPTIONEN]

Ohne Befehl öffnet Semtaro sein Fenster. Mit einem Befehl arbeitet es ohne Fenster und ohne
Bildschirm, gibt Deutsch aus und endet mit einem Rückgabewert.

Befehle:
  liste SEMESTER JAHR          die Evaluationsliste des Semesters als Text, z. B. "liste WS 2026"
      --pdf DATEI              ... als PDF-Datei, wie "Speichern unter..." sie schreibt
      --csv DATEI              ... als CSV-Datei, wie "Speichern unter..." sie schreibt
      --drucken                ... als ein Druckauftrag auf dem Standarddrucker, wie "Drucken"
  export DATEI.csv             den ganzen Plan als CSV-Datei schreiben, wie "Exportieren..."
  import DATEI.csv             eine CSV-Datei in den Plan übernehmen, wie "Importieren..."
      --probe                  nur prüfen und berichten, nichts ändern
  plan SEMESTER JAHR [ANZAHL]  je Semester eine Zeile "WS 2026/2027;5", ANZAHL Semester (sonst 12)
  vorschlag INTERVALL          der gleichmäßigste Beginn für ein neues Fach, z. B. "WS 2027/2028"
      --ab SEMESTER JAHR       von diesem Semester an planen (sonst vom heutigen an)

SEMESTER ist SS oder WS, groß oder klein geschrieben; JAHR eine Jahreszahl von 1900 bis 9999.

Optionen:
  --datei PFAD                 eine andere Datendatei als die übliche
  -h, --help                   diese Hilfe
  -v, --version                die Version

Rückgabewerte:
  0  erledigt
  1  die Datendatei ist in Gebrauch: Semtaro läuft mit ihr
  2  falscher Aufruf
  3  die Datendatei kann nicht gelesen werden
  4  die Ausgabe kann nicht geschrieben werden
  5  die Importdatei hat Fehler
)";

constexpr const char *CommandNames[] = {"liste", "export", "import", "plan", "vorschlag"};
constexpr std::int32_t FirstYear = 1900;
constexpr std::int32_t LastYear = 9999;

// A command that cannot go on: what the standard error says, and the exit code.
struct ECommandFailed
{
    TExitCode Code;
    QString Message;
};

[[noreturn]] void Fail(TExitCode Code, const QString &Message)
{
    throw ECommandFailed{Code, Message};
}

QString Quoted(const QString &Text)
{
    return QStringLiteral("„%1“").arg(Text);
}

void Print(std::FILE *To, const QString &Text)
{
    const QByteArray Bytes = Text.toUtf8();
    std::fwrite(Bytes.constData(), 1, static_cast<std::size_t>(Bytes.size()), To);
}

// A message of the core or the system, in its own encoding, as text.
QString Cause(const std::exception &E)
{
    if (dynamic_cast<const std::bad_alloc *>(&E))
        return QString::fromUtf8(EOutOfMemory().what());
    return QString::fromUtf8(E.what());
}

// The model of the data file at Path, read as it stands: nothing is locked, copied aside or written.
// A data file not made yet is an empty model.
void ReadModel(const std::string &Path, TProfModel &Model)
{
    try {
        if (const std::optional<std::string> Bytes = sys::ReadWholeFile(Path))
            DecodeProfs(*Bytes, Model.Profs, Model.CurFach);
    } catch (const std::exception &E) {
        Fail(exDataUnreadable, QStringLiteral("Die Datendatei %1 kann nicht gelesen werden: %2")
                                   .arg(Quoted(platform::QtPath(Path)), Cause(E)));
    }
}

// The arguments of one command, checked against what it takes.
class TCommand
{
public:
    TCommand(const QCommandLineParser &Parser, QStringList Arguments) : Parser(Parser), Arguments(std::move(Arguments))
    {
    }

    // Wrong use unless the command got between Min and Max arguments and no option but Allowed.
    void Expect(qsizetype Min, qsizetype Max, const QStringList &Allowed) const
    {
        if (Arguments.size() < Min)
            Fail(exWrongUse, QStringLiteral("Es fehlen Angaben."));
        if (Arguments.size() > Max)
            Fail(exWrongUse, QStringLiteral("Zu viele Angaben: %1.").arg(Quoted(Arguments.mid(Max).join(' '))));
        for (const QString &Option : Parser.optionNames()) {
            if (Option != QLatin1String("datei") && Option != QLatin1String("sprache") && !Allowed.contains(Option))
                Fail(exWrongUse, QStringLiteral("Die Option --%1 gehört nicht zu diesem Befehl.").arg(Option));
        }
    }

    const QString &At(qsizetype I) const { return Arguments[I]; }
    qsizetype Count() const { return Arguments.size(); }
    bool IsSet(const QString &Option) const { return Parser.isSet(Option); }
    QString Value(const QString &Option) const { return Parser.value(Option); }

private:
    const QCommandLineParser &Parser;
    QStringList Arguments;
};

std::int32_t SemesterIndex(const QString &Text)
{
    if (Text.compare(QLatin1String("SS"), Qt::CaseInsensitive) == 0)
        return 0;
    if (Text.compare(QLatin1String("WS"), Qt::CaseInsensitive) == 0)
        return 1;
    Fail(exWrongUse, QStringLiteral("%1 ist kein Semester: SS oder WS.").arg(Quoted(Text)));
}

std::int32_t Number(const QString &Text, std::int32_t Min, std::int32_t Max, const QString &What)
{
    bool Ok = false;
    const qlonglong Value = Text.toLongLong(&Ok);
    if (!Ok || Value < Min || Value > Max)
        Fail(exWrongUse, QStringLiteral("%1 ist keine gültige Angabe für %2: eine Zahl von %3 bis %4.")
                             .arg(Quoted(Text), What)
                             .arg(Min)
                             .arg(Max));
    return static_cast<std::int32_t>(Value);
}

int ScreenDpi()
{
    const QScreen *Screen = QGuiApplication::primaryScreen();
    return Screen ? qRound(Screen->logicalDotsPerInchY()) : 96;
}

// "liste SEMESTER JAHR [--pdf DATEI | --csv DATEI | --drucken]"
int List(const TCommand &C, const std::string &DataPath)
{
    C.Expect(2, 2, {QStringLiteral("pdf"), QStringLiteral("csv"), QStringLiteral("drucken")});
    if (int(C.IsSet("pdf")) + int(C.IsSet("csv")) + int(C.IsSet("drucken")) > 1)
        Fail(exWrongUse, QStringLiteral("Nur eine von --pdf, --csv und --drucken."));
    const std::int32_t Index = SemesterIndex(C.At(0));
    const std::int32_t Year = Number(C.At(1), FirstYear, LastYear, QStringLiteral("JAHR"));
    TProfModel Model;
    ReadModel(DataPath, Model);
    const TSemesterList List = BuildSemesterList(Model.Profs, Index, Index == 0 ? "SS" : "WS", Year);
    const std::string Semester = SemesterName(Index, Year);
    try {
        if (C.IsSet("csv")) {
            SaveListCsv(C.Value("csv"), List.Entries, Semester);
        } else if (C.IsSet("pdf") || C.IsSet("drucken")) {
            // The document the output window shows: its font, and the attributes of a fresh view.
            QTextDocument Doc;
            Doc.setDefaultFont(ListViewFont());
            FillListDocument(Doc, List.Lines, QTextCharFormat());
            if (C.IsSet("pdf"))
                SaveListPdf(C.Value("pdf"), Doc, ScreenDpi());
            else
                PrintList(Doc, ScreenDpi());
        } else {
            for (const TListLine &Line : List.Lines)
                Print(stdout, QString::fromStdString(sys::Utf8FromWindows1252(Line.Text)) + '\n');
        }
    } catch (const std::runtime_error &E) {
        Fail(exOutputFailed, QString::fromUtf8(E.what()));
    }
    return exDone;
}

// "export DATEI.csv"
int Export(const TCommand &C, const std::string &DataPath)
{
    C.Expect(1, 1, {});
    TProfModel Model;
    ReadModel(DataPath, Model);
    try {
        SaveFileSafely(C.At(0), PlanToCsv(Model.Profs));
    } catch (const ESaveError &E) {
        Fail(exOutputFailed, QString::fromUtf8(E.what()));
    }
    return exDone;
}

// The plan file of an import, checked; its errors end the command, all of them, one a line.
std::vector<TProfValues> ReadImport(const QString &FileName)
{
    TImportFile File = ReadImportFile(FileName, std::numeric_limits<std::size_t>::max());
    if (!File.Error.isEmpty())
        Fail(exImportErrors, File.Error);
    return std::move(File.Profs);
}

QString MergeSentence(const QString &FileName, const TPlanMerge &Merge)
{
    return ImportSummary(QFileInfo(FileName).fileName(), Merge);
}

// "import DATEI.csv [--probe]"
int Import(const TCommand &C, const std::string &DataPath)
{
    C.Expect(1, 1, {QStringLiteral("probe")});
    std::vector<TProfValues> Profs = ReadImport(C.At(0));
    if (C.IsSet("probe")) {
        TProfModel Model;
        ReadModel(DataPath, Model);
        Print(stdout, MergeSentence(C.At(0), PlanMerge(Model.Profs, Profs)) + '\n');
        return exDone;
    }

    const QFileInfo Data(platform::QtPath(DataPath));
    const TDataFileLock Lock(platform::FileSystemPath(Data.absolutePath() + '/'),
                             platform::FileSystemPath(Data.fileName()));
    if (Lock.State() == TDataFileLock::HeldElsewhere)
        Fail(exInUse, Lock.Message());
    if (Lock.State() == TDataFileLock::Blocked)
        Fail(exDataUnreadable, Lock.Message());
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
        Fail(exDataUnreadable, Cause(E));
    }
    const TPlanMerge Merge = PlanMerge(Model.Profs, std::move(Profs));
    if (!Merge.Empty()) {
        try {
            ApplyPlanMerge(Model.Profs, Model.CurProf, Model.CurFach, Merge);
            SaveDataFileAt(DataPath, State, Model.Profs, Model.CurProf, Model.CurFach);
        } catch (const EDataFileChangedElsewhere &E) {
            // Saved; the other version was kept aside.
            Print(stderr, QString::fromUtf8(E.what()) + '\n');
        } catch (const std::exception &E) {
            Fail(exOutputFailed, Cause(E));
        }
    }
    Print(stdout, MergeSentence(C.At(0), Merge) + '\n');
    return exDone;
}

// "plan SEMESTER JAHR [ANZAHL]"
int Plan(const TCommand &C, const std::string &DataPath)
{
    C.Expect(2, 3, {});
    const std::int32_t Index = SemesterIndex(C.At(0));
    const std::int32_t Year = Number(C.At(1), FirstYear, LastYear, QStringLiteral("JAHR"));
    const std::int32_t Count = C.Count() > 2 ? Number(C.At(2), 1, 10000, QStringLiteral("ANZAHL")) : 12;
    TProfModel Model;
    ReadModel(DataPath, Model);
    QString Out;
    for (std::int32_t Offset = 0; Offset < Count; Offset += std::int32_t(PlanLength)) {
        const TPlanSemester First = PlanSemester(Index, Year, std::size_t(Offset));
        const TPlanCounts Counts = LoadPlan(Model.Profs, First.SemesterIndex, static_cast<std::int32_t>(First.Year));
        for (std::int32_t K = 0; K < std::int32_t(PlanLength) && Offset + K < Count; ++K) {
            const TPlanSemester S = PlanSemester(Index, Year, std::size_t(Offset + K));
            Out += QString::fromStdString(SemesterName(S.SemesterIndex, S.Year)) + ';' +
                   QString::number(Counts[std::size_t(K)]) + '\n';
        }
    }
    Print(stdout, Out);
    return exDone;
}

// "vorschlag INTERVALL [--ab SEMESTER JAHR]": the year of --ab is the last argument.
int Proposal(const TCommand &C, const std::string &DataPath)
{
    const bool From = C.IsSet("ab");
    C.Expect(From ? 2 : 1, From ? 2 : 1, {QStringLiteral("ab")});
    const std::int32_t Interval = Number(C.At(0), 1, 9999, QStringLiteral("INTERVALL"));
    std::int32_t Index;
    std::int32_t Year;
    if (From) {
        Index = SemesterIndex(C.Value("ab"));
        Year = Number(C.At(1), FirstYear, LastYear, QStringLiteral("JAHR"));
    } else {
        const platform::TDate Today = platform::Today();
        Index = Today.Month >= 7 ? 1 : 0;
        Year = Today.Year;
    }
    TProfModel Model;
    ReadModel(DataPath, Model);
    const std::optional<std::size_t> Start =
        EvenestStart(LoadPlan(Model.Profs, Index, Year), Interval, Index, Year, LastYear);
    if (!Start) {
        Print(stdout, QStringLiteral("keiner\n"));
        return exDone;
    }
    const TPlanSemester S = PlanSemester(Index, Year, *Start);
    Print(stdout, QString::fromStdString(SemesterName(S.SemesterIndex, S.Year)) + '\n');
    return exDone;
}

// Qt's own notes (a missing runtime folder and the like) are not the command's output.
void QuietMessages(QtMsgType Type, const QMessageLogContext &, const QString &Message)
{
    if (Type == QtCriticalMsg || Type == QtFatalMsg)
        Print(stderr, Message + '\n');
}

} // namespace

bool WantsCommandLine(int argc, char **argv)
{
    if (argc < 2)
        return false;
    const char *First = argv[1];
    for (const char *Name : CommandNames) {
        if (std::strcmp(First, Name) == 0)
            return true;
    }
    for (const char *Option : {"--help", "-h", "-?", "--version", "-v", "--datei"}) {
        if (std::strcmp(First, Option) == 0 || (std::strncmp(First, "--datei=", 8) == 0))
            return true;
    }
    return false;
}

int RunCommandLine(int argc, char **argv)
{
    // Nothing is shown: the list is laid out for PDF and printing on the offscreen platform, which
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication App(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Semtaro"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    // The command line speaks German: only German's plural forms are installed.
    InstallProgramTranslation(App, TLanguage::German);

    QCommandLineParser Parser;
    Parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption Help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                                  QStringLiteral("diese Hilfe"));
    const QCommandLineOption Version({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("die Version"));
    Parser.addOptions({Help,
                       Version,
                       {QStringLiteral("datei"), QStringLiteral("Datendatei"), QStringLiteral("PFAD")},
                       {QStringLiteral("pdf"), QStringLiteral("PDF-Datei"), QStringLiteral("DATEI")},
                       {QStringLiteral("csv"), QStringLiteral("CSV-Datei"), QStringLiteral("DATEI")},
                       {QStringLiteral("drucken"), QStringLiteral("drucken")},
                       {QStringLiteral("probe"), QStringLiteral("nur prüfen")},
                       {QStringLiteral("ab"), QStringLiteral("erstes Semester"), QStringLiteral("SEMESTER")},
                       {QStringLiteral("sprache"), QStringLiteral("Sprache des Fensters"), QStringLiteral("SPRACHE")}});
    if (!Parser.parse(QCoreApplication::arguments())) {
        Print(stderr,
              QStringLiteral("Falscher Aufruf: %1\nsemtaro --help zeigt, wie es geht.\n").arg(Parser.errorText()));
        return exWrongUse;
    }
    if (Parser.isSet(Help)) {
        Print(stdout, QString::fromUtf8(HelpText));
        return exDone;
    }
    if (Parser.isSet(Version)) {
        Print(stdout, QStringLiteral("Semtaro %1\n").arg(QCoreApplication::applicationVersion()));
        return exDone;
    }
    QStringList Arguments = Parser.positionalArguments();
    if (Arguments.isEmpty()) {
        Print(stderr, QStringLiteral("Falscher Aufruf: ein Befehl fehlt.\n") + QString::fromUtf8(HelpText));
        return exWrongUse;
    }
    const QString Name = Arguments.takeFirst();
    const std::string DataPath = Parser.isSet(QStringLiteral("datei"))
                                     ? platform::FileSystemPath(Parser.value(QStringLiteral("datei")))
                                     : DataFilePath(DataFolder());
    const TCommand Command(Parser, Arguments);
    try {
        if (Name == QLatin1String("liste"))
            return List(Command, DataPath);
        if (Name == QLatin1String("export"))
            return Export(Command, DataPath);
        if (Name == QLatin1String("import"))
            return Import(Command, DataPath);
        if (Name == QLatin1String("plan"))
            return Plan(Command, DataPath);
        if (Name == QLatin1String("vorschlag"))
            return Proposal(Command, DataPath);
        Fail(exWrongUse, QStringLiteral("%1 ist kein Befehl. semtaro --help zeigt die Befehle.").arg(Quoted(Name)));
    } catch (const ECommandFailed &Failed) {
        Print(stderr, Failed.Message + '\n');
        return Failed.Code;
    }
}
