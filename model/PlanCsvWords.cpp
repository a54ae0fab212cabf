/*
 * Builds German sentences from a TCsvError or a TPlanMerge and changes neither. Text puts the
 * line, and the column if there is one, before the reason that Reason picks by the kind of
 * problem; DescribeMerge works from the merge's counts alone.
 */
#include "model/PlanCsvReader.h"
#include "model/PlanMerge.h"

// The German words of the import: its errors and what a merge does. Kept apart from the reading and the
// merging, which give their results as values.

namespace {

// Quotes as the user reads them in German text.
std::string Quoted(std::string_view Text)
{
    return "„" + std::string(Text) + "“";
}

} // namespace

std::string TCsvError::Reason() const
{
    // An index past the end of Values gives an empty string, so an error with too few values
    // leaves a gap in its message instead of reading out of bounds.
    const auto Value = [this](std::size_t I) { return I < Values.size() ? Values[I] : std::string(); };
    switch (Problem) {
    case TCsvProblem::NoHeader:
        return "die Kopfzeile fehlt";
    case TCsvProblem::MissingColumn:
        return "die Spalte " + Quoted(Value(0)) + " fehlt";
    case TCsvProblem::UnclosedQuote:
        return "ein Anführungszeichen wird nicht geschlossen";
    case TCsvProblem::NoName:
        return "der Name fehlt";
    case TCsvProblem::NoValue:
        return "der Wert fehlt";
    case TCsvProblem::NotSemester:
        return Quoted(Value(0)) + " ist weder SS noch WS";
    case TCsvProblem::NotNumber:
        return Quoted(Value(0)) + " ist keine Zahl";
    case TCsvProblem::OutOfRange:
        return Value(0) + " liegt nicht zwischen " + Value(1) + " und " + Value(2);
    case TCsvProblem::ControlCharacter:
        return "enthält ein Steuerzeichen (" + Value(0) + ")";
    case TCsvProblem::Unstorable:
        return "das Zeichen " + Quoted(Value(0)) + " (" + Value(1) + ") kann nicht gespeichert werden";
    }
    return {};
}

std::string TCsvError::Text() const
{
    std::string Result = "Zeile " + std::to_string(Line);
    if (!Column.empty())
        Result += ", " + Column;
    return Result + ": " + Reason();
}

std::string DescribeMerge(const TPlanMerge &Merge)
{
    const auto Count = [](std::size_t N, const char *One, const char *Many) {
        return std::to_string(N) + " " + (N == 1 ? One : Many);
    };
    std::string Added;
    if (Merge.AddedProfs > 0)
        Added = Count(Merge.AddedProfs, "Professor", "Professoren");
    // The parentheses matter: without them the count would belong to the else branch and be lost
    // when no professor is added.
    if (Merge.AddedFaecher > 0)
        Added += (Added.empty() ? "" : " und ") + Count(Merge.AddedFaecher, "Fach", "Fächer");
    const std::string Changed = Merge.ChangedFaecher > 0 ? Count(Merge.ChangedFaecher, "Fach", "Fächer") : "";
    if (Added.empty() && Changed.empty())
        return "ändert nichts";
    if (Added.empty())
        return "ändert " + Changed;
    // Added is not empty here. Counts of 1, 3 and 2 give: fügt 1 Professor und 3 Fächer hinzu und
    // ändert 2 Fächer.
    return "fügt " + Added + " hinzu" + (Changed.empty() ? "" : " und ändert " + Changed);
}
