// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandContext.h"
#include "cli/CommandFailed.h"
#include "model/Errors.h"
#include "output/ListOutput.h"

#include <QtTest>

#include <new>
#include <stdexcept>

// OrFail and OrFailWorded, which every command wraps its steps in: the exception kind they are told
// ends the command with the code given and the words for it; a command's own failure keeps its code;
// any other kind passes through to the command line's last guard.

namespace {

// Runs one throwing step through a wrapper and compares how it ended with a table row. Each row of
// the data slot names a wrapper, an exit code and a thrown kind; the test slot hands them to
// Attempt, which wraps Step in the chosen template. What comes out, a value, an ECommandFailed or
// another exception, decides which branch does the comparing. A new thrown kind needs an
// enumerator, a case in Step and a row.
enum class TThrown
{
    Nothing,
    RuntimeError,
    Windows1252Text,
    NoMemory,
    CommandFailed,
    ModelTooBig,
    PdfError,
};

// Which kind the step is told to catch, and in whose words.
enum class TCatching
{
    Everything,  // OrFail
    ModelTooBig, // OrFail<EModelTooBig>
    PdfWorded,   // OrFailWorded<EPdfError>, as the list's PDF on the standard output words it
};

// Returns 42 only when nothing is thrown; every listed kind leaves by its exception, so a 42 seen
// by the test proves that the wrapper handed the step's result on.
int Step(TThrown Thrown)
{
    switch (Thrown) {
    case TThrown::Nothing:
        break;
    case TThrown::RuntimeError:
        throw std::runtime_error("Die Datei „plan.csv“ kann nicht geschrieben werden");
    case TThrown::Windows1252Text:
        // The single byte FC is ü in Windows-1252 but is not valid UTF-8, unlike the text above;
        // its row still expects "Prof. Müller".
        throw std::runtime_error("Prof. M\xfcller");
    case TThrown::NoMemory:
        throw std::bad_alloc();
    case TThrown::CommandFailed:
        throw ECommandFailed(exInUse, QStringLiteral("Semtaro läuft mit der Datendatei"));
    case TThrown::ModelTooBig:
        // The sizes are in bytes: 3 << 20 is 3145728, which the expected message shows as 3.072
        // KB, and 1 << 20 is shown as 1.024 KB.
        throw EModelTooBig(3 << 20, 1 << 20, 1200, EModelTooBig::DataFileUnchanged);
    case TThrown::PdfError:
        throw EPdfError("Kein Platz");
    }
    return 42;
}

// The kind to catch is a template argument, fixed at compile time, so this switch turns the row's
// run-time value into one of three instantiations.
int Attempt(TCatching Catching, TExitCode Code, TThrown Thrown)
{
    const auto Work = [Thrown] { return Step(Thrown); };
    switch (Catching) {
    case TCatching::ModelTooBig:
        return OrFail<EModelTooBig>(Code, Work);
    case TCatching::PdfWorded:
        return OrFailWorded<EPdfError>(
            Code, Work, [](const EPdfError &E) { return OutputFailedText(QString::fromUtf8(E.what())); });
    case TCatching::Everything:
        break;
    }
    return OrFail(Code, Work);
}

} // namespace

class TstCommandFailed : public QObject
{
    Q_OBJECT

private slots:
    void exceptionBecomesExitCode_data();
    void exceptionBecomesExitCode();
};

// Ended holds the step's value, 42, in the "returned" row, where Said is not compared. In the
// "passed through" row Ended is not compared, so its 0 is only a filler.
void TstCommandFailed::exceptionBecomesExitCode_data()
{
    QTest::addColumn<TCatching>("Catching");
    QTest::addColumn<int>("Code");
    QTest::addColumn<TThrown>("Thrown");
    QTest::addColumn<QString>("Outcome"); // "failed", "passed through" or "returned"
    QTest::addColumn<int>("Ended");       // the exit code of the failure
    QTest::addColumn<QString>("Said");    // its message, or the passing exception's what()

    const QString Unwritable = QStringLiteral("Die Datei „plan.csv“ kann nicht geschrieben werden");
    QTest::newRow("nothing thrown: the step's value")
        << TCatching::Everything << 4 << TThrown::Nothing << "returned" << 42 << QString();
    QTest::newRow("an error: the code given, its words")
        << TCatching::Everything << 4 << TThrown::RuntimeError << "failed" << 4 << Unwritable;
    // Differs from the row above only in the code, 3 for 4, which shows that the code comes from
    // the caller and not from the exception.
    QTest::newRow("the same error while reading the data file")
        << TCatching::Everything << 3 << TThrown::RuntimeError << "failed" << 3 << Unwritable;
    QTest::newRow("model text in Windows-1252")
        << TCatching::Everything << 4 << TThrown::Windows1252Text << "failed" << 4 << "Prof. Müller";
    QTest::newRow("no memory, said in German")
        << TCatching::Everything << 4 << TThrown::NoMemory << "failed" << 4 << "Zu wenig Arbeitsspeicher";
    QTest::newRow("a command's own failure keeps its code")
        << TCatching::Everything << 4 << TThrown::CommandFailed << "failed" << 1 << "Semtaro läuft mit der Datendatei";
    QTest::newRow("the kind it is told: the import's code")
        << TCatching::ModelTooBig << 5 << TThrown::ModelTooBig << "failed" << 5
        << "Zu wenig Arbeitsspeicher: der Plan mit 1.200 Professoren bräuchte etwa 3.072 KB, mehr als die 1.024 KB, "
           "die dieser Rechner dem Programm erlaubt. Die Datendatei bleibt unverändert";
    QTest::newRow("another kind passes through")
        << TCatching::ModelTooBig << 5 << TThrown::RuntimeError << "passed through" << 0 << Unwritable;
    // Code 5 is offered, yet 1 is expected, the value of the exInUse that Step put into the
    // failure.
    QTest::newRow("its own failure passes a narrow catch")
        << TCatching::ModelTooBig << 5 << TThrown::CommandFailed << "failed" << 1 << "Semtaro läuft mit der Datendatei";
    QTest::newRow("in the words given") << TCatching::PdfWorded << 4 << TThrown::PdfError << "failed" << 4
                                        << "Die Standardausgabe kann nicht geschrieben werden: Kein Platz";
}

void TstCommandFailed::exceptionBecomesExitCode()
{
    QFETCH(TCatching, Catching);
    QFETCH(int, Code);
    QFETCH(TThrown, Thrown);
    QFETCH(QString, Outcome);
    QFETCH(int, Ended);
    QFETCH(QString, Said);
    try {
        const int Value = Attempt(Catching, TExitCode(Code), Thrown);
        QCOMPARE(QStringLiteral("returned"), Outcome);
        QCOMPARE(Value, Ended);
    } catch (const ECommandFailed &Failed) {
        QCOMPARE(QStringLiteral("failed"), Outcome);
        QCOMPARE(int(Failed.Code), Ended);
        QCOMPARE(QString::fromStdString(Failed.what()), Said);
    } catch (const std::exception &E) {
        QCOMPARE(QStringLiteral("passed through"), Outcome);
        QCOMPARE(QString::fromUtf8(E.what()), Said);
    }
}

QTEST_MAIN(TstCommandFailed)
#include "tst_commandfailed.moc"
