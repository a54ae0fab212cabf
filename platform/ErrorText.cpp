// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ErrorText.h"

#include "platform/Ansi.h"
#include "platform/Application.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringDecoder>

#include <new>
#include <string_view>

namespace platform {

namespace {

// The context of the words below for the translator.
class ErrorText
{
    Q_DECLARE_TR_FUNCTIONS(ErrorText)
};

// The locale whose digit grouping the texts use: German's "1.024" or English's "1,024". Named by
// the translation itself, so that the numbers always match the words around them.
QLocale TextLocale()
{
    // Without a loaded translation tr returns its argument, so numbers are then grouped the German
    // way.
    return QLocale(ErrorText::tr("de_DE"));
}

const std::uint64_t MiB = std::uint64_t(1) << 20;

// Bytes as the user reads them: in MB, below 10 MB in KB; rounded up or down.
QString MemoryText(std::uint64_t Bytes, bool Up)
{
    const std::uint64_t Unit = Bytes >= 10 * MiB ? MiB : 1024;
    // Adding Unit - 1 before the integer division rounds up: 11,000,000 bytes are 10.49 units of
    // 1,048,576, so 11 MB up and 10 MB down. Just below 10 MB, 10,485,759 bytes rounded down read
    // as 10.239 KB in German.
    const QString Amount = TextLocale().toString(static_cast<qulonglong>((Bytes + (Up ? Unit - 1 : 0)) / Unit));
    return Amount + (Unit == MiB ? QStringLiteral(" MB") : QStringLiteral(" KB"));
}

// The core's out-of-memory words in the language of the texts.
QString OutOfMemoryWords()
{
    // The core's text is itself the lookup key, in the context "Errors"; with no translation for
    // it the text comes back unchanged.
    return QCoreApplication::translate("Errors", OutOfMemoryText());
}

// A cause the core passes on: its out-of-memory words translated, anything else as it stands.
QString CauseWords(const std::string &Cause)
{
    // A cause arrives as a plain string, so the match is by its exact text.
    if (Cause == OutOfMemoryText())
        return OutOfMemoryWords();
    return MessageText(Cause);
}

} // namespace

QString Quoted(const QString &Text)
{
    return ErrorText::tr("„%1“").arg(Text);
}

QString MessageText(std::string_view Message)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for more input.
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString Text = Decoder(QByteArrayView(Message.data(), static_cast<qsizetype>(Message.size())));
    // One bad sequence sends the whole message through Windows-1252: "ü" as the single byte 0xFC
    // is not valid UTF-8, while 0xC3 0xBC is. Pure ASCII reads the same either way. The question
    // must come after the decoding above, which sets the error.
    if (Decoder.hasError())
        return FromAnsi(Message);
    return Text;
}

QString FileProblemText(const TFileProblem &P)
{
    const QString Path = Quoted(QtPath(P.Path));
    const QString Cause = CauseWords(P.Cause);
    // No default label, so a compiler can warn when a kind is added without words; the return
    // after the switch covers values outside the list.
    switch (P.Kind) {
    case TFileProblem::Plain:
        return Cause;
    case TFileProblem::Missing:
        return ErrorText::tr("Die Datei fehlt");
    case TFileProblem::KeptAside:
        // Passing both values in one arg call fills the places in a single pass, so a "%1" or "%2"
        // inside a path or cause stays as it is. Chained calls would replace it.
        return ErrorText::tr("%1. Die Datendatei wurde unverändert nach %2 kopiert").arg(Cause, Quoted(QtPath(P.Copy)));
    case TFileProblem::NotKeptAside:
        // Two causes: Cause is what was wrong with the data file, Detail why it could not be set
        // aside.
        return ErrorText::tr(
                   "%1. Die Datendatei konnte nicht beiseitegelegt werden (%2), darum werden Änderungen nicht "
                   "darüber gespeichert")
            .arg(Cause, CauseWords(P.Detail));
    case TFileProblem::NotRead:
        return ErrorText::tr("Die Datei %1 kann nicht gelesen werden: %2. Änderungen werden nicht darüber gespeichert")
            .arg(Path, Cause);
    case TFileProblem::NotSaved:
        return ErrorText::tr("Die Datei %1 kann nicht gespeichert werden: %2").arg(Path, Cause);
    case TFileProblem::TooBig:
        return ErrorText::tr(
                   "Die Datei %1 ist zu groß für diesen Rechner: ihr Inhalt bräuchte mehr als die %2 "
                   "Arbeitsspeicher, die er dem Programm erlaubt. Sie wird nicht geöffnet, und nichts wird darüber "
                   "gespeichert")
            .arg(Path, MemoryText(P.Limit, false));
    case TFileProblem::VersionNotLoaded:
        return ErrorText::tr("Die Version %1 kann nicht geladen werden: %2").arg(Path, Cause);
    case TFileProblem::VersionNotKept:
        return ErrorText::tr(
                   "Die Datei %1 kann nicht gespeichert werden: Der bisherige Stand kann nicht als Version in "
                   "%2 aufbewahrt werden: %3")
            .arg(Path, Quoted(QtPath(P.Copy)), Cause);
    case TFileProblem::VersionMissing:
        // The cause is fixed here, in the same words as for Missing; P.Cause is not shown.
        return ErrorText::tr("Die Version %1 kann nicht geladen werden: %2")
            .arg(Path, ErrorText::tr("Die Datei fehlt"));
    }
    return Cause;
}

QString ModelTooBigText(const EModelTooBig &E)
{
    const QString OutOfMemory = OutOfMemoryWords();
    const QString Limit = MemoryText(E.Limit, false);
    switch (E.Outcome) {
    case EModelTooBig::NotLoaded:
        // This outcome names the limit alone; Profs and Need are used only by the two below.
        return ErrorText::tr("%1: der Inhalt bräuchte mehr als die %2, die dieser Rechner dem Programm erlaubt")
            .arg(OutOfMemory, Limit);
    case EModelTooBig::ChangeNotMade:
        // Need is rounded up and Limit down, so that a need just over the limit does not read as
        // equal to it: 10.6 against 10.5 MB shows as 11 and 10.
        return ErrorText::tr(
                   "%1: der Plan mit %2 Professoren bräuchte etwa %3, mehr als die %4, die dieser Rechner dem "
                   "Programm erlaubt. Die Änderung wird nicht gemacht")
            .arg(OutOfMemory, TextLocale().toString(static_cast<qulonglong>(E.Profs)), MemoryText(E.Need, true), Limit);
    case EModelTooBig::DataFileUnchanged:
        // Differs from the case above only in its last sentence, but stays a whole text so that it
        // can be translated as one.
        return ErrorText::tr(
                   "%1: der Plan mit %2 Professoren bräuchte etwa %3, mehr als die %4, die dieser Rechner dem "
                   "Programm erlaubt. Die Datendatei bleibt unverändert")
            .arg(OutOfMemory, TextLocale().toString(static_cast<qulonglong>(E.Profs)), MemoryText(E.Need, true), Limit);
    }
    return OutOfMemory;
}

QString KeptAsideOnSaveText(const std::string &Path, const std::string &KeptAside)
{
    return ErrorText::tr(
               "Gespeichert. Die Datei %1 war inzwischen außerhalb des Programms geändert worden; diese Fassung "
               "liegt jetzt unverändert in %2")
        .arg(Quoted(QtPath(Path)), Quoted(QtPath(KeptAside)));
}

QString ExceptionText(const std::exception &E)
{
    // The types that carry details are asked first, so that an exception which also matches a more
    // general test below keeps its fuller text.
    if (const auto *Problem = dynamic_cast<const EInOutError *>(&E))
        return FileProblemText(Problem->Problem);
    if (const auto *TooBig = dynamic_cast<const EModelTooBig *>(&E))
        return ModelTooBigText(*TooBig);
    // The what() of std::bad_alloc is a technical name, so the program's own words replace it.
    if (dynamic_cast<const std::bad_alloc *>(&E) || dynamic_cast<const EOutOfMemory *>(&E))
        return OutOfMemoryWords();
    // EFileError and EConvertError end here too; the latter's text was built as UTF-8, which
    // MessageText tries first.
    return MessageText(E.what());
}

} // namespace platform
