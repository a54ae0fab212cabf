// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/PlanCalendar.h"
#include "system/Windows1252.h"
#include "tests/support/ModelFixture.h"

#include <QtTest>

// The calendar's bytes as RFC 5545 wants them: folded lines, escaped text, all-day events on the
// semesters' first days, and UIDs that stay when the plan around them changes.

namespace {

// The content lines of a calendar, unfolded (a CRLF and a blank join a line to the one before).
QStringList Unfolded(const std::string &Calendar)
{
    // An invalid sequence would become a replacement character here without an error, so a test
    // that cares about the encoding has to check the raw bytes itself.
    QString Text = QString::fromUtf8(Calendar);
    // The folds must go before the split, or each continuation would count as a line of its own.
    // Only one blank goes with the CRLF, so a blank of the text that follows the fold's own blank
    // stays.
    Text.replace(QStringLiteral("\r\n "), QString());
    QStringList Lines = Text.split(QStringLiteral("\r\n"));
    // The closing CRLF leaves one empty piece after the split. Just that one is dropped, so a
    // stray empty line at the end of a calendar would still show.
    if (!Lines.isEmpty() && Lines.back().isEmpty())
        Lines.removeLast();
    return Lines;
}

// The value of each line of Calendar that starts with Name, in order.
QStringList Values(const std::string &Calendar, const QString &Name)
{
    // Name is a plain prefix and must bring its own colon and parameters, as in
    // "DTSTART;VALUE=DATE:"; whatever follows it is the value, still escaped.
    QStringList Found;
    for (const QString &Line : Unfolded(Calendar))
        if (Line.startsWith(Name))
            Found << Line.mid(Name.size());
    return Found;
}

// Turns a literal of this UTF-8 source into the single-byte form the model's strings have: "Ü"
// shrinks from the octets C3 9C to DC. Use it only for characters that Latin-1 has.
std::string Latin1(const char *Utf8)
{
    return QString::fromUtf8(Utf8).toLatin1().toStdString();
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each row
// there. Tests that need a plan build their own model, so no test depends on another's order or
// leftovers.
class TestPlanCalendar : public QObject
{
    Q_OBJECT

private slots:
    void foldsAt75Octets_data();
    void foldsAt75Octets();
    void escapesText_data();
    void escapesText();
    void parsesMonthDays_data();
    void parsesMonthDays();
    void eventsStandOnFirstDays_data();
    void eventsStandOnFirstDays();
    void uidsStayWhenThePlanChanges();
    void wholeFileIsWellFormed();
};

void TestPlanCalendar::foldsAt75Octets_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("short line stays whole") << QStringLiteral("SUMMARY:kurz");
    // "SUMMARY:" takes 8 octets, so 67 more fill the line exactly and 68 in the next row force a
    // fold.
    QTest::newRow("exactly 75 octets") << QStringLiteral("SUMMARY:") + QString(67, 'x');
    QTest::newRow("76 octets") << QStringLiteral("SUMMARY:") + QString(68, 'x');
    // 8 + 66 = 74 octets stand before the umlaut, whose two octets would be the 75th and 76th. It
    // has to move whole to the next line, which leaves the first at 74.
    QTest::newRow("umlaut across the 75th octet")
        << QStringLiteral("SUMMARY:") + QString(66, 'x') + "ü" + QString(30, 'y');
    QTest::newRow("umlauts only, long") << QStringLiteral("SUMMARY:") + QString(200, QChar(0xFC));
    // The first line holds 8 + 22 * 3 = 74 octets. A continuation holds its blank and 24 dashes, 1
    // + 72 = 73, the shortest a full line gets in these rows.
    QTest::newRow("three-octet dashes") << QStringLiteral("SUMMARY:") + QString(100, QChar(0x2013));
}

void TestPlanCalendar::foldsAt75Octets()
{
    QFETCH(QString, line);
    const std::string Folded = FoldedLine(line.toStdString());
    QVERIFY(Folded.ends_with("\r\n"));
    const QByteArray Bytes = QByteArray::fromStdString(Folded);
    // The closing CRLF is cut off first so that the split gives no empty last piece; the check
    // above makes sure those two octets are there.
    const QList<QByteArray> Physical = Bytes.chopped(2).split('\n');
    // The lower bound at the end of the loop rests on characters of at most three octets. A row
    // with four-octet characters could rightly fold at 72 and would need a wider bound.
    for (qsizetype I = 0; I < Physical.size(); ++I) {
        QByteArray Piece = Physical[I];
        if (I + 1 < Physical.size()) {
            QVERIFY(Piece.endsWith('\r'));
            // The CR belongs to the line end and does not count towards the 75 octets, while the
            // leading blank of a continuation does.
            Piece.chop(1);
        }
        QVERIFY2(Piece.size() <= 75, Piece.constData());
        if (I > 0)
            QVERIFY(Piece.startsWith(' '));
        // Every physical line is whole UTF-8 by itself: no sequence was cut.
        QVERIFY2(sys::IsUtf8(Piece.toStdString()), Piece.constData());
        // A line is folded only when it must be: each full one could not have taken the next character.
        if (I + 1 < Physical.size())
            QVERIFY(Piece.size() > 75 - 3);
    }
    QCOMPARE(Unfolded(Folded), QStringList{line});
}

void TestPlanCalendar::escapesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "Analysis"
                           << "Analysis";
    // The backslashes put before the comma and the semicolon must not be doubled in turn, as they
    // would be if backslashes were escaped last.
    QTest::newRow("comma and semicolon") << "Lineare Algebra, Teil 1; Übung"
                                         << "Lineare Algebra\\, Teil 1\\; Übung";
    QTest::newRow("backslash") << "C:\\Kurse"
                               << "C:\\\\Kurse";
    // LF, CRLF and a lone CR each become one backslash and "n"; the CRLF must not give two.
    QTest::newRow("line ends") << "eins\nzwei\r\ndrei\rvier"
                               << "eins\\nzwei\\ndrei\\nvier";
    // The literal is split because "\x01b" would be read as the single character 0x1B. The control
    // character becomes a blank, the tab stays.
    QTest::newRow("control characters") << QString("a\x01"
                                                   "b\tc")
                                        << "a b\tc";
}

void TestPlanCalendar::escapesText()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(QString::fromStdString(EscapedText(text.toStdString())), escaped);
}

void TestPlanCalendar::parsesMonthDays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day"); // 0: refused
    QTest::newRow("04-01") << "04-01" << 4 << 1;
    QTest::newRow("single digits with blanks") << " 9-15 " << 9 << 15;
    QTest::newRow("12-31") << "12-31" << 12 << 31;
    QTest::newRow("02-28") << "02-28" << 2 << 28;
    // One month and day serve for the semesters of all years, so a day that some years lack is
    // refused even though it exists in leap years.
    QTest::newRow("02-29 is not every year's") << "02-29" << 0 << 0;
    QTest::newRow("04-31") << "04-31" << 0 << 0;
    QTest::newRow("month 13") << "13-01" << 0 << 0;
    QTest::newRow("day 0") << "10-00" << 0 << 0;
    QTest::newRow("no dash") << "0401" << 0 << 0;
    QTest::newRow("words") << "April" << 0 << 0;
    // A lenient number conversion would read "+4" and, in the next row, "004" as 4; both must be
    // refused.
    QTest::newRow("sign") << "+4-1" << 0 << 0;
    QTest::newRow("three digits") << "004-01" << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
}

void TestPlanCalendar::parsesMonthDays()
{
    QFETCH(QString, text);
    QFETCH(int, month);
    QFETCH(int, day);
    const std::optional<TMonthDay> Parsed = ParseMonthDay(text.toStdString());
    // Day 0 marks a refused text, so the month of such a row is never compared.
    QCOMPARE(Parsed.has_value(), day != 0);
    if (Parsed) {
        QCOMPARE(Parsed->Month, month);
        QCOMPARE(Parsed->Day, day);
    }
}

void TestPlanCalendar::eventsStandOnFirstDays_data()
{
    QTest::addColumn<int>("summerMonth");
    QTest::addColumn<int>("summerDay");
    QTest::addColumn<int>("winterMonth");
    QTest::addColumn<int>("winterDay");
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QStringList>("ends");
    // Analysis from SS 2027 every 2 semesters, Statistik from WS 2027/2028 every 3: four semesters from
    // SS 2027 hold Analysis in SS 2027 and SS 2028, Statistik in WS 2027/2028.
    QTest::newRow("defaults") << 4 << 1 << 10 << 1 << QStringList{"20270401", "20271001", "20280401"}
                              << QStringList{"20270402", "20271002", "20280402"};
    // DTEND is the day after the event, so these rows cross a month end, a year end and, in 2028,
    // step onto 29 February.
    QTest::newRow("month ends and leap day") << 2 << 28 << 12 << 31 << QStringList{"20270228", "20271231", "20280228"}
                                             << QStringList{"20270301", "20280101", "20280229"};
}

void TestPlanCalendar::eventsStandOnFirstDays()
{
    QFETCH(int, summerMonth);
    QFETCH(int, summerDay);
    QFETCH(int, winterMonth);
    QFETCH(int, winterDay);
    QFETCH(QStringList, starts);
    QFETCH(QStringList, ends);
    TModelFixture M;
    // Statistik's next turn after WS 2027/2028 is three semesters on, in SS 2029, past the four
    // exported. Its empty short name must leave no empty parentheses in the summary.
    M.AddProf(QByteArray("Prof. J\xfcrgen M\xfcller"), {{"Analysis", "AN", 1, 2027, 2}, {"Statistik", "", 2, 2027, 3}});
    const TSemesterStarts Starts{{summerMonth, summerDay}, {winterMonth, winterDay}};
    const std::string Calendar = PlanCalendar(M.Profs, 0, 2027, 4, Starts, 1800000000);
    QCOMPARE(Values(Calendar, "DTSTART;VALUE=DATE:"), starts);
    QCOMPARE(Values(Calendar, "DTEND;VALUE=DATE:"), ends);
    // Events come in order of semester, not of subject, so Statistik stands between the two of
    // Analysis.
    QCOMPARE(Values(Calendar, "SUMMARY:"), (QStringList{"Evaluation: Analysis (AN) – Prof. Jürgen Müller",
                                                        "Evaluation: Statistik – Prof. Jürgen Müller",
                                                        "Evaluation: Analysis (AN) – Prof. Jürgen Müller"}));
    QCOMPARE(Values(Calendar, "DESCRIPTION:").value(1),
             "Semester: WS 2027/2028\\nIntervall: 3 Semester\\nErste Evaluation: WS 2027/2028");
    // 1800000000 seconds after the epoch, in UTC.
    QCOMPARE(Values(Calendar, "DTSTAMP:"), QStringList(3, "20270115T080000Z"));
}

// Two professors of one name with the same subject in the same semester get two UIDs; adding, removing
// and moving other professors, and later exports, change none of them.
void TestPlanCalendar::uidsStayWhenThePlanChanges()
{
    // Each call builds a fresh model, so equal UIDs cannot come from kept state. In six semesters
    // from SS 2027 a professor has six events for the yearly-round first subject and three for
    // Logik, nine in all.
    const auto Uids = [](const QList<QByteArray> &Names, std::size_t Count) {
        TModelFixture M;
        for (const QByteArray &Name : Names)
            M.AddProf(Name, {{Latin1("Übung"), "UE", 1, 2027, 1}, {"Logik", "", 2, 2027, 2}});
        const std::string Calendar = PlanCalendar(M.Profs, 0, 2027, Count, {}, 1800000000);
        QStringList Found = Values(Calendar, "UID:");
        Found.sort();
        return Found;
    };
    const QByteArray Weber("Weber"), Meier("Meier"), Neu("Neu");
    const QStringList Before = Uids({Weber, Meier, Weber}, 6);
    // The two Webers give 12 + 6 events and Meier 6 + 3, 27 together.
    QCOMPARE(Before.size(), 2 * 6 + 2 * 3 + 6 + 3);
    QCOMPARE(QSet<QString>(Before.begin(), Before.end()).size(), Before.size());
    for (const QString &Uid : Before)
        QVERIFY2(Uid.endsWith("@semtaro.brenwick.example"), qPrintable(Uid));

    // Neu goes in front, which shifts every other professor by one; a UID made from the position
    // in the list would change here.
    QStringList Added = Uids({Neu, Weber, Meier, Weber}, 6);
    QCOMPARE(Added.size(), Before.size() + 9);
    for (const QString &Uid : Before)
        QVERIFY2(Added.contains(Uid), qPrintable(Uid));
    // Without Meier the second Weber moves from third to second place, and both must keep their
    // UIDs.
    QCOMPARE(Uids({Weber, Weber}, 6).size(), 18);
    for (const QString &Uid : Uids({Weber, Weber}, 6))
        QVERIFY(Before.contains(Uid));
    // A longer export holds the shorter one's UIDs.
    for (const QString &Uid : Before)
        QVERIFY(Uids({Weber, Meier, Weber}, 12).contains(Uid));
}

void TestPlanCalendar::wholeFileIsWellFormed()
{
    TModelFixture M;
    // The name and the long title bring umlauts, characters to escape and a summary of more than
    // 75 octets together, so encoding, escaping and folding are tested in combination.
    M.AddProf(QByteArray("Prof. Dr. Sch\xf6n, Ann; \\ B\xe4r"),
              {{Latin1("Höhere Mathematik für Ingenieurinnen und Ingenieure, Teil 2"), "HM2", 1, 2027, 1}});
    const std::string Calendar = PlanCalendar(M.Profs, 0, 2027, 2, {}, 1800000000);
    // Checked on the raw bytes, since decoding them first would hide a broken sequence.
    QVERIFY(sys::IsUtf8(Calendar));
    const QStringList Lines = Unfolded(Calendar);
    QCOMPARE(Lines.first(), "BEGIN:VCALENDAR");
    QCOMPARE(Lines.last(), "END:VCALENDAR");
    QVERIFY(Lines.contains("VERSION:2.0"));
    QVERIFY(Lines.contains("PRODID:-//Semtaro//Evaluationsplan//DE"));
    QCOMPARE(Lines.count("BEGIN:VEVENT"), 2);
    QCOMPARE(Lines.count("CATEGORIES:Evaluation"), 2);
    QCOMPARE(Lines.count("TRANSP:TRANSPARENT"), 2);
    QCOMPARE(Values(Calendar, "SUMMARY:").first(),
             "Evaluation: Höhere Mathematik für Ingenieurinnen und Ingenieure\\, Teil 2 (HM2) – Prof. Dr. Schön\\, "
             "Ann\\; \\\\ Bär");
    // No bare LF: every line ends in CRLF.
    QCOMPARE(QByteArray::fromStdString(Calendar).count('\n'), QByteArray::fromStdString(Calendar).count("\r\n"));
}

// The guiless main needs no display. The moc file is included below because the class with
// Q_OBJECT is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TestPlanCalendar)
#include "tst_plancalendar.moc"
