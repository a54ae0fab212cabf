// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/ImportTexts.h"

#include <QCoreApplication>

// The texts' context in the translations.
class ImportTexts
{
    // Gives the class a static tr(), which the free functions below call without an object.
    Q_DECLARE_TR_FUNCTIONS(ImportTexts)
};

namespace {

// The reason alone, without line and column: "„20x6“ ist keine Zahl".
QString Reason(const TCsvError &Error)
{
    // A value the error does not carry becomes an empty string instead of a read past the end of
    // Values.
    const auto Value = [&Error](std::size_t I) {
        return I < Error.Values.size() ? QString::fromStdString(Error.Values[I]) : QString();
    };
    // The order of Error.Values is fixed by the placeholders: whoever reports a problem must fill
    // them in the order its text uses them.
    switch (Error.Problem) {
    case TCsvProblem::NoHeader:
        return ImportTexts::tr("die Kopfzeile fehlt");
    case TCsvProblem::MissingColumn:
        return ImportTexts::tr("die Spalte „%1“ fehlt").arg(Value(0));
    case TCsvProblem::UnclosedQuote:
        return ImportTexts::tr("ein Anführungszeichen wird nicht geschlossen");
    case TCsvProblem::NoName:
        return ImportTexts::tr("der Name fehlt");
    case TCsvProblem::NoValue:
        return ImportTexts::tr("der Wert fehlt");
    case TCsvProblem::NotSemester:
        return ImportTexts::tr("„%1“ ist weder SS noch WS").arg(Value(0));
    case TCsvProblem::NotNumber:
        return ImportTexts::tr("„%1“ ist keine Zahl").arg(Value(0));
    case TCsvProblem::OutOfRange:
        // The value comes first, then its bounds: "99", "1" and "12" give "99 liegt nicht zwischen
        // 1 und 12".
        return ImportTexts::tr("%1 liegt nicht zwischen %2 und %3").arg(Value(0), Value(1), Value(2));
    case TCsvProblem::ControlCharacter:
        return ImportTexts::tr("enthält ein Steuerzeichen (%1)").arg(Value(0));
    case TCsvProblem::Unstorable:
        return ImportTexts::tr("das Zeichen „%1“ (%2) kann nicht gespeichert werden").arg(Value(0), Value(1));
    case TCsvProblem::NotUtf8:
        return ImportTexts::tr("das Byte %1 an Stelle %2 ist nicht UTF-8").arg(Value(0), Value(1));
    case TCsvProblem::NotUtf16:
        return ImportTexts::tr("ab Byte %1 der Datei steht kein gültiges UTF-16").arg(Value(0));
    case TCsvProblem::TooFewCells:
        return ImportTexts::tr("die Zeile hat nur %1 von %2 Zellen").arg(Value(0), Value(1));
    case TCsvProblem::DuplicateColumn:
        // Passing all values in one arg call matters: a column named "%2" stays as it is, where
        // chained calls would replace it.
        return ImportTexts::tr("die Spalte „%1“ steht zweimal da, an Stelle %2 und %3")
            .arg(Value(0), Value(1), Value(2));
    case TCsvProblem::NumberRenamed:
        return ImportTexts::tr("die Nummer %1 gehört schon zu „%2“ (Zeile %3)").arg(Value(0), Value(1), Value(2));
    case TCsvProblem::UnusualSemester:
        return ImportTexts::tr("der Code %1 ist weder 1 (SS) noch 2 (WS)").arg(Value(0));
    case TCsvProblem::TooLong:
        return ImportTexts::tr("der Text ist %1 Bytes lang, die Datendatei fasst höchstens %2").arg(Value(0), Value(1));
    case TCsvProblem::TooMany:
        return ImportTexts::tr("„%1“: %2 sind mehr, als die Datendatei fasst (%3)").arg(Value(0), Value(1), Value(2));
    }
    // Reached only by a value that is none of the cases above.
    return {};
}

} // namespace

QString ImportReadErrorText(const QString &FileName, const QString &Cause)
{
    return ImportTexts::tr("Die Datei „%1“ kann nicht gelesen werden: %2").arg(FileName, Cause);
}

QString CsvErrorText(const TCsvError &Error)
{
    if (Error.Line == 0)
        return Reason(Error);
    // An error with a line but no column concerns the row as a whole.
    if (Error.Column.empty())
        return ImportTexts::tr("Zeile %1: %2").arg(Error.Line).arg(Reason(Error));
    // The line number goes in first, as it can hold no placeholder; column and reason follow in
    // one call, since both may carry text from the file that contains a percent sign.
    return ImportTexts::tr("Zeile %1, %2: %3").arg(Error.Line).arg(QString::fromStdString(Error.Column), Reason(Error));
}

QString ImportErrorsText(const QString &Name, const std::vector<TCsvError> &Errors, std::size_t Shown, std::size_t More)
{
    QString Text = ImportTexts::tr("Die Datei „%1“ kann nicht importiert werden; nichts wurde geändert:").arg(Name);
    // Stops at whichever is smaller, the errors at hand or Shown, so Shown may exceed the size of
    // the list.
    for (std::size_t I = 0; I < Errors.size() && I < Shown; ++I)
        Text += QLatin1Char('\n') + CsvErrorText(Errors[I]);
    // The total is the errors held plus those only counted: 10 held, 2 more and 5 shown give "7
    // weitere Fehler". The comparison also keeps the unsigned subtraction from wrapping below
    // zero. The number is passed as tr's count, which fills %n and picks the plural form.
    if (Errors.size() + More > Shown)
        Text += ImportTexts::tr("\n… und %n weitere Fehler", nullptr, int(Errors.size() + More - Shown));
    return Text;
}

QString ImportWarningsText(const std::vector<TCsvError> &Warnings, std::size_t Shown, std::size_t More)
{
    // Unlike the errors' text, which always has its first sentence, this one is empty without
    // warnings, so a caller can test it for emptiness.
    if (Warnings.empty())
        return {};
    QString Text = ImportTexts::tr("Ungewöhnlich, aber so übernommen:");
    for (std::size_t I = 0; I < Warnings.size() && I < Shown; ++I)
        Text += QLatin1Char('\n') + CsvErrorText(Warnings[I]);
    // Counted as for the errors: 3 warnings held, none beyond them and 2 shown give 1 further one.
    if (Warnings.size() + More > Shown)
        Text += ImportTexts::tr("\n… und %n weitere Hinweise", nullptr, int(Warnings.size() + More - Shown));
    return Text;
}

QString ImportSummary(const QString &Name, const TPlanMerge &Merge)
{
    // Each count is put into words on its own, because a tr call takes one count for its plural
    // form and the sentences below can hold three.
    const QString Profs = ImportTexts::tr("%n Professoren", nullptr, int(Merge.AddedProfs));
    const QString Added = ImportTexts::tr("%n Fächer", nullptr, int(Merge.AddedFaecher));
    const QString Changed = ImportTexts::tr("%n Fächer", nullptr, int(Merge.ChangedFaecher));
    // Stays empty when the merge adds nothing; the sentences below are chosen by that.
    QString Adds;
    if (Merge.AddedProfs > 0 && Merge.AddedFaecher > 0)
        Adds = ImportTexts::tr("%1 und %2").arg(Profs, Added);
    else if (Merge.AddedProfs > 0)
        Adds = Profs;
    else if (Merge.AddedFaecher > 0)
        Adds = Added;
    // The order of these tests matters: once this one has passed, an empty Adds means that
    // something was changed, so the next sentence never reports zero changes.
    if (Adds.isEmpty() && Merge.ChangedFaecher == 0)
        return ImportTexts::tr("Der Import aus „%1“ ändert nichts.").arg(Name);
    if (Adds.isEmpty())
        return ImportTexts::tr("Der Import aus „%1“ ändert %2.").arg(Name, Changed);
    if (Merge.ChangedFaecher == 0)
        return ImportTexts::tr("Der Import aus „%1“ fügt %2 hinzu.").arg(Name, Adds);
    // Both parts are present here: no professors and 3 subjects added with 2 changed give "fügt 3
    // Fächer hinzu und ändert 2 Fächer".
    return ImportTexts::tr("Der Import aus „%1“ fügt %2 hinzu und ändert %3.").arg(Name, Adds, Changed);
}
