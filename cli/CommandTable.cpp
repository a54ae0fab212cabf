// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandTable.h"

#include "cli/ArgumentParser.h"
#include "cli/DataFileCommands.h"
#include "cli/ExitCode.h"
#include "cli/ListCommands.h"
#include "cli/PlanCommands.h"
#include "cli/TransferCommands.h"
#include "cli/VersionCommands.h"
#include "model/Semester.h"

#include <algorithm>

namespace {

// An option of the program itself, which every command takes: its long name, its letter, a further
// name the help does not show, the name of its value in messages (none for a switch), its value as
// the help shows it when that is not the name, and what it does.
struct TProgramOption
{
    const char *Name;
    const char *Letter;
    const char *Alias;
    // Null makes the option a switch: AddOptions then gives the parser an empty value name, and
    // the help shows the option alone.
    const char *Value;
    // Changes the help only: --sprache is listed with "de|en", while the parser still gets SPRACHE
    // as the name of its value.
    const char *ShownValue;
    const char *Help;
};

// In the order the help lists them.
const TProgramOption ProgramOptions[] = {
    {"datei", nullptr, nullptr, "PFAD", nullptr, "eine andere Datendatei als die übliche, auch im Fenster"},
    {"sprache", nullptr, nullptr, "SPRACHE", "de|en", "die Sprache des Fensters"},
    {"help", "h", "?", nullptr, nullptr, "diese Hilfe"},
    {"version", "v", nullptr, nullptr, nullptr, "die Version"},
};

// An exit code and what it means; a line break in Meaning goes on under the meaning's first word.
struct TExitCodeEntry
{
    TExitCode Code;
    const char *Meaning;
};

// The help prints the entries in this order and takes each number from the enumerator, so a code
// that is missing here is missing from --help as well.
const TExitCodeEntry ExitCodes[] = {
    {exDone, "erledigt"},
    {exInUse, "die Datendatei ist in Gebrauch: Semtaro läuft mit ihr"},
    {exWrongUse, "falscher Aufruf"},
    {exDataUnreadable, "die Datendatei kann nicht gelesen werden, auch weil sie zu groß für diesen Rechner ist"},
    {exOutputFailed, "die Ausgabe kann nicht geschrieben werden, auch die Standardausgabe, oder sie\n"
                     "wäre die Datendatei oder eine ihrer Dateien"},
    {exImportErrors, "die Importdatei hat Fehler, oder der Plan würde mit ihr zu groß für diesen Rechner"},
};

// The width of the help's left column, the command or option, before what it does.
constexpr qsizetype HelpColumn = 30;

const char *const HelpIntroduction = "Aufruf: semtaro [BEFEHL ...] [OPTIONEN]\n"
                                     "\n"
                                     "Ohne Befehl öffnet Semtaro sein Fenster. Mit einem Befehl arbeitet es ohne "
                                     "Fenster und ohne\n"
                                     "Bildschirm, gibt Deutsch aus und endet mit einem Rückgabewert.\n";

// %1 and %2 are the first and the last year the plan holds.
const char *const HelpNotes =
    "SEMESTER ist SS oder WS, groß oder klein geschrieben; JAHR eine Jahreszahl von %1 bis %2.\n"
    "\n"
    "Bei liste --pdf, liste --csv, plan --pdf, kalender und export steht - als Datei für die\n"
    "Standardausgabe: Sie bekommt genau die Bytes der Datei und sonst nichts, z. B.\n"
    "semtaro export - | gzip > plan.csv.gz.\n"
    "Eine Datei namens - ist ./-.\n"
    "\n"
    "Die Datendatei: die mit --datei, sonst die eigene Wahl (semtaro datendatei PFAD, in\n"
    "~/.config/Semtaro/Semtaro.conf), sonst die Wahl für alle Benutzer des Rechners (Schlüssel\n"
    "Datendatei in /etc/xdg/Semtaro/Semtaro.conf), sonst der übliche Ort.\n";

// "  liste SEMESTER JAHR          die Evaluationsliste ...": Left padded to the help's column, then
// Right; a Left too long for it stands on a line of its own.
QString HelpLine(const QString &Left, const QString &Right)
{
    // A Left of up to 29 characters shares the line and keeps at least two spaces before Right,
    // which starts after 31 characters. "  liste SEMESTER JAHR" has 21 and gets ten spaces; the
    // left side of kalender has 45, so it takes its own line and Right follows on the next,
    // indented by 31 spaces to the same column.
    if (Left.size() + 1 > HelpColumn)
        return Left + '\n' + QString(HelpColumn + 1, ' ') + Right + '\n';
    return Left.leftJustified(HelpColumn + 1) + Right + '\n';
}

QString CommandsHelp()
{
    QString Text;
    for (const TCommandEntry &Entry : Commands()) {
        // Both arguments go into one arg call, so a percent sign in the first could not be taken
        // for a marker of the second. An empty Arguments, as versionen has, leaves a trailing
        // space that the padding swallows.
        Text += HelpLine(QStringLiteral("  %1 %2").arg(QLatin1String(Entry.Name), QString::fromUtf8(Entry.Arguments)),
                         QString::fromUtf8(Entry.Help));
        // Options are indented by six spaces, against two for their command, and pass through the
        // same HelpLine, so their descriptions line up with those of the commands.
        for (const TOptionEntry &Option : Entry.Options) {
            QString Left = QStringLiteral("      --") + QLatin1String(Option.Name);
            if (Option.Value)
                Left += ' ' + QLatin1String(Option.Value);
            Text += HelpLine(Left, QString::fromUtf8(Option.Help));
        }
    }
    return Text;
}

// "  -h, --help", "  --sprache de|en".
QString ProgramOptionLeft(const TProgramOption &Option)
{
    QString Left = QStringLiteral("  ");
    if (Option.Letter)
        Left += QStringLiteral("-%1, ").arg(QLatin1String(Option.Letter));
    Left += QStringLiteral("--") + QLatin1String(Option.Name);
    // ShownValue wins where it is set; otherwise the value's name serves, as in "  --datei PFAD".
    if (Option.Value)
        Left += ' ' + QLatin1String(Option.ShownValue ? Option.ShownValue : Option.Value);
    return Left;
}

QString ProgramOptionsHelp()
{
    QString Text;
    for (const TProgramOption &Option : ProgramOptions)
        Text += HelpLine(ProgramOptionLeft(Option), QString::fromUtf8(Option.Help));
    return Text;
}

QString ExitCodesHelp()
{
    QString Text;
    // The five spaces after a line break equal the two leading spaces, a code of one digit and the
    // two spaces behind it, so a code of two digits would shift the continued lines out of line.
    // The meaning is inserted last, after the number has replaced %1, so nothing in it is read as
    // a marker.
    for (const TExitCodeEntry &Entry : ExitCodes)
        Text += QStringLiteral("  %1  %2\n")
                    .arg(int(Entry.Code))
                    .arg(QString::fromUtf8(Entry.Meaning).replace('\n', QStringLiteral("\n     ")));
    return Text;
}

} // namespace

// The help shows Arguments and Help, then each option; the man page's synopsis is Synopsis.
const std::vector<TCommandEntry> &Commands()
{
    // Built on the first call and never changed afterwards, so the entry pointers FindCommand
    // returns stay valid while the command runs. The two numbers in each entry are Min and Max,
    // the limits TCommand::Check applies. They bound the count only: kalender takes 1 to 4, so a
    // file with a semester but no year, two arguments, gets past Check and reaches the handler.
    // Help, synopsis, parser options and dispatch all read this table, so a new command needs its
    // entry here and a handler.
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
         ListCommand},
        {"export",
         "DATEI.csv",
         "DATEI.csv",
         "den ganzen Plan als CSV-Datei schreiben, wie \"Exportieren...\"",
         1,
         1,
         {},
         ExportCommand},
        {"import",
         "DATEI.csv",
         "DATEI.csv [--probe]",
         "eine CSV-Datei in den Plan übernehmen, wie \"Importieren...\"",
         1,
         1,
         {{"probe", nullptr, "nur prüfen und berichten, nichts ändern"}},
         ImportCommand},
        {"plan",
         "SEMESTER JAHR [ANZAHL]",
         "SEMESTER JAHR [ANZAHL] [--pdf DATEI | --drucken]",
         "je Semester eine Zeile \"WS 2026/2027;5\", ANZAHL Semester (sonst 12)",
         2,
         3,
         {{"pdf", "DATEI", "... als Plan für den Fachbereichsrat in einer PDF-Datei, wie \"Planung...\" ihn speichert"},
          {"drucken", nullptr, "... als Plan für den Fachbereichsrat, ein Druckauftrag auf dem Standarddrucker"}},
         PlanCommand},
        {"kalender",
         "DATEI.ics [SEMESTER JAHR [ANZAHL]]",
         "DATEI.ics [SEMESTER JAHR [ANZAHL]]",
         "die fälligen Evaluationen als Kalenderdatei (iCalendar), ANZAHL Semester (sonst 12) ab SEMESTER JAHR "
         "(sonst ab heute)",
         1,
         4,
         {},
         CalendarCommand},
        {"vorschlag",
         "INTERVALL [SEMESTER JAHR]",
         "INTERVALL [SEMESTER JAHR | --ab SEMESTER]",
         "der gleichmäßigste Beginn für ein neues Fach ab SEMESTER JAHR (sonst ab heute)",
         1,
         3,
         {{"ab", "SEMESTER", "... ab diesem Semester, z. B. \"--ab WS2026\""}},
         ProposalCommand},
        {"datendatei",
         "[PFAD]",
         "[PFAD | --vergessen]",
         "die Datendatei und woher die Wahl kommt; mit PFAD diese dauerhaft wählen",
         0,
         1,
         {{"vergessen", nullptr, "... die eigene Wahl vergessen"}},
         DataFileCommand},
        {"versionen",
         "",
         "",
         "die aufbewahrten früheren Stände des Plans, je Zeile "
         "\"NR;JJJJ-MM-TT HH:MM;ANLASS;PROFESSOREN;FÄCHER;NAME\", der neueste als 1",
         0,
         0,
         {},
         VersionsCommand},
        {"wiederherstellen",
         "NR | NAME",
         "NR | NAME",
         "den früheren Stand NR oder NAME (wie \"versionen\" ihn nennt) zum Plan machen; der bisherige wird "
         "aufbewahrt",
         1,
         1,
         {},
         RestoreCommand},
    };
    return Table;
}

const TCommandEntry *FindCommand(const QString &Name)
{
    for (const TCommandEntry &Entry : Commands()) {
        // The match is exact and respects case: "Liste" finds nothing, and Dispatch reports it as
        // wrong use.
        if (Name == QLatin1String(Entry.Name))
            return &Entry;
    }
    return nullptr;
}

bool IsProgramOption(const QString &Name)
{
    // Compares long names only, not letters or aliases. Help and version are answered in
    // RunArguments before any command is dispatched, so for TCommand::Check it is --datei and
    // --sprache that matter here.
    return std::any_of(std::begin(ProgramOptions), std::end(ProgramOptions),
                       [&Name](const TProgramOption &O) { return Name == QLatin1String(O.Name); });
}

void AddOptions(TArgumentParser &Parser)
{
    for (const TProgramOption &Option : ProgramOptions) {
        // The long name comes first, followed by the letter and the alias where there are any:
        // help is registered as "help", "h" and "?", datei under its one name.
        QStringList Names{QLatin1String(Option.Name)};
        for (const char *Other : {Option.Letter, Option.Alias}) {
            if (Other)
                Names << QLatin1String(Other);
        }
        Parser.AddOption(Names, QLatin1String(Option.Value));
    }
    // Several commands share an option name, pdf and drucken in both liste and plan, but the
    // parser is told of each just once. The first entry's value name is the one registered, so an
    // option of the same name must take a value in every command or in none. Added starts out
    // empty and does not hold the program's own options, so a command's option needs a name
    // different from those.
    QStringList Added;
    for (const TCommandEntry &Entry : Commands()) {
        for (const TOptionEntry &Option : Entry.Options) {
            if (Added.contains(QLatin1String(Option.Name)))
                continue;
            Added << QLatin1String(Option.Name);
            Parser.AddOption({QLatin1String(Option.Name)}, QLatin1String(Option.Value));
        }
    }
}

QString HelpText()
{
    // FirstYear fills %1 and LastYear %2, so the notes must hold no further markers. The text has
    // to end in exactly one line break, which ExitCodesHelp supplies: when no command is given,
    // Dispatch cuts the last character off because the error printing adds a line break of its
    // own.
    return QString::fromUtf8(HelpIntroduction) + QStringLiteral("\nBefehle:\n") + CommandsHelp() + '\n' +
           QString::fromUtf8(HelpNotes).arg(FirstYear).arg(LastYear) + QStringLiteral("\nOptionen:\n") +
           ProgramOptionsHelp() + QStringLiteral("\nRückgabewerte:\n") + ExitCodesHelp();
}

QStringList CommandSynopses()
{
    QStringList Lines;
    // Trimming removes the space that an empty Synopsis leaves behind, so versionen gives "semtaro
    // versionen".
    for (const TCommandEntry &Entry : Commands())
        Lines << QStringLiteral("semtaro %1 %2")
                     .arg(QLatin1String(Entry.Name), QString::fromUtf8(Entry.Synopsis))
                     .trimmed();
    return Lines;
}
