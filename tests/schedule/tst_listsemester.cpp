// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/ListSemester.h"
#include "tests/support/ModelFixture.h"

#include <QTest>

#include <climits>

namespace {

// The expected lines are spelled out here from the layout rules, independently of the code under test.
const QByteArray Spacer(13, ' ');
// Expected on three lines: the header and the two blank ones behind it. The four blank lines in
// front carry no attributes at all.
const TLineAttrs Header18{0, 0, 18};
const TLineAttrs Entry12{0, 0, 12};

// Year is 64 bits wide so that the second year of a winter semester can be written for INT_MAX
// too: 2147483647/2147483648.
QByteArray HeaderText(const QByteArray &SemesterText, qint64 Year, bool Winter)
{
    QByteArray H = Spacer + "Evalutions Liste " + SemesterText + ' ' + QByteArray::number(Year);
    if (Winter)
        H += '/' + QByteArray::number(Year + 1);
    return H;
}

// An empty abbreviation drops the parentheses together with the blank before them; one made of a
// single blank is not empty and gives "( )".
QByteArray EntryText(const QByteArray &Prof, const QByteArray &Fach, const QByteArray &Kuerzel)
{
    QByteArray E = QByteArray(20, ' ') + Prof + " in " + Fach;
    if (!Kuerzel.isEmpty())
        E += " (" + Kuerzel + ')';
    return E;
}

QByteArray Text(const TListLine &Line)
{
    return QByteArray::fromStdString(Line.Text);
}

// Turning attributes into text lets QCOMPARE show both sides when they differ. A line without
// attributes reads "none", which keeps it apart from one whose three values are all 0.
QByteArray Describe(const std::optional<TLineAttrs> &Attrs)
{
    if (!Attrs)
        return "none";
    return QByteArray::number(Attrs->Color) + '/' + QByteArray::number(Attrs->Style) + '/' +
           QByteArray::number(Attrs->Size);
}

// Checks the seven lines every listing starts with.
void CheckFixedLines(const std::vector<TListLine> &Lines, const QByteArray &Header)
{
    QVERIFY(Lines.size() >= 7);
    for (int I = 0; I < 4; ++I) {
        QCOMPARE(Text(Lines[I]), Spacer);
        QCOMPARE(Describe(Lines[I].Attrs), QByteArray("none"));
    }
    QCOMPARE(Text(Lines[4]), Header);
    QCOMPARE(Describe(Lines[4].Attrs), Describe(Header18));
    for (int I = 5; I < 7; ++I) {
        QCOMPARE(Text(Lines[I]), Spacer);
        QCOMPARE(Describe(Lines[I].Attrs), Describe(Header18));
    }
}

// The entry lines behind the fixed ones, each checked to carry the entry attributes.
QList<QByteArray> Entries(const std::vector<TListLine> &Lines)
{
    // The QTest macros return without a value and so do not fit a function with a result. A wrong
    // attribute is put into the list as text instead, which makes the caller's comparison fail and
    // shows the line concerned.
    QList<QByteArray> Result;
    for (std::size_t I = 7; I < Lines.size(); ++I) {
        if (Lines[I].Attrs != std::optional<TLineAttrs>(Entry12))
            Result << "WRONG ATTRS " + Describe(Lines[I].Attrs) + ": " + Text(Lines[I]);
        else
            Result << Text(Lines[I]);
    }
    return Result;
}

} // namespace

// Tests the listing as a whole: the fixed lines, which subjects are listed and in what order, the
// bytes of the names, and what happens to the model and its cursors. Most tests fill a model with
// AddProf, list one semester and compare the text with lines built by the helpers above.
class TestListSemester : public QObject
{
    Q_OBJECT

private slots:
    void emptyModelGivesTheSevenFixedLines_data();
    void emptyModelGivesTheSevenFixedLines();
    void dueSemesters_data();
    void dueSemesters();
    void abbreviationAndBytes_data();
    void abbreviationAndBytes();
    void entriesInArrayOrder();
    void listingChangesNoRecordAndLeavesCursorsOnTheLastVisited();
    void manySubjectsWithoutIntervalEndPromptly();
    void dueEntriesAreWhatTheListLists_data();
    void dueEntriesAreWhatTheListLists();
};

void TestListSemester::emptyModelGivesTheSevenFixedLines_data()
{
    QTest::addColumn<int>("SemesterIndex");
    QTest::addColumn<QByteArray>("SemesterText");
    QTest::addColumn<int>("Year");
    QTest::addColumn<QByteArray>("Header");

    QTest::newRow("SS 2008") << 0 << QByteArray("SS") << 2008 << HeaderText("SS", 2008, false);
    QTest::newRow("WS 2008 adds the next year") << 1 << QByteArray("WS") << 2008 << HeaderText("WS", 2008, true);
    // The second year is a plain number one higher, so it may have more digits than the first.
    QTest::newRow("WS 9999 ends in 9999/10000")
        << 1 << QByteArray("WS") << 9999 << (Spacer + "Evalutions Liste WS 9999/10000");
    QTest::newRow("SS 1900") << 0 << QByteArray("SS") << 1900 << (Spacer + "Evalutions Liste SS 1900");
    QTest::newRow("WS of the largest year does not wrap")
        << 1 << QByteArray("WS") << INT_MAX << (Spacer + "Evalutions Liste WS 2147483647/2147483648");
    QTest::newRow("WS of the smallest year")
        << 1 << QByteArray("WS") << INT_MIN << (Spacer + "Evalutions Liste WS -2147483648/-2147483647");
    QTest::newRow("WS of year -1 gives -1/0") << 1 << QByteArray("WS") << -1 << (Spacer + "Evalutions Liste WS -1/0");
    // The second year depends on the index being 1, not on the text or on the index being other
    // than 0.
    QTest::newRow("index 2 has no second year")
        << 2 << QByteArray("XX") << 2008 << (Spacer + "Evalutions Liste XX 2008");
    QTest::newRow("index -1 has no second year") << -1 << QByteArray("") << 2008 << (Spacer + "Evalutions Liste  2008");
}

void TestListSemester::emptyModelGivesTheSevenFixedLines()
{
    QFETCH(int, SemesterIndex);
    QFETCH(QByteArray, SemesterText);
    QFETCH(int, Year);
    QFETCH(QByteArray, Header);

    TModelFixture Model;
    const auto Lines = ListSemester(Model.Profs, SemesterIndex, SemesterText.toStdString(), Year);
    QCOMPARE(Lines.size(), std::size_t(7));
    CheckFixedLines(Lines, Header);
}

void TestListSemester::dueSemesters_data()
{
    QTest::addColumn<int>("Semester");
    QTest::addColumn<int>("StartJahr");
    QTest::addColumn<int>("Interval");
    QTest::addColumn<int>("SemesterIndex"); // 0 = SS, 1 = WS
    QTest::addColumn<int>("Year");
    QTest::addColumn<bool>("Due");

    // WS 2008, every 3 semesters.
    const struct
    {
        // With semester numbers 2 * year + code - 1 the start WS 2008 is 4017, and SS 2010 (4020)
        // and WS 2011 (4023) follow. WS 2005 is 4011, two whole intervals before the start, so it
        // shows that a fitting distance alone is not enough: the semester must not lie before the
        // start.
        const char *Name;
        int Index, Year;
        bool Due;
    } WsEvery3[] = {
        {"WS 2008 every 3: WS 2008 (start)", 1, 2008, true}, {"WS 2008 every 3: SS 2010", 0, 2010, true},
        {"WS 2008 every 3: WS 2011", 1, 2011, true},         {"WS 2008 every 3: SS 2013", 0, 2013, true},
        {"WS 2008 every 3: WS 2014", 1, 2014, true},         {"WS 2008 every 3: SS 2016", 0, 2016, true},
        {"WS 2008 every 3: not SS 2008", 0, 2008, false},    {"WS 2008 every 3: not SS 2009", 0, 2009, false},
        {"WS 2008 every 3: not WS 2009", 1, 2009, false},    {"WS 2008 every 3: not WS 2010", 1, 2010, false},
        {"WS 2008 every 3: not SS 2011", 0, 2011, false},    {"WS 2008 every 3: not SS 2012", 0, 2012, false},
        {"WS 2008 every 3: not WS 2012", 1, 2012, false},    {"WS 2008 every 3: not WS 2007", 1, 2007, false},
        {"WS 2008 every 3: not SS 2007", 0, 2007, false},    {"WS 2008 every 3: not WS 2005", 1, 2005, false},
        {"WS 2008 every 3: not WS 1900", 1, 1900, false},
    };
    for (const auto &R : WsEvery3)
        QTest::newRow(R.Name) << 2 << 2008 << 3 << R.Index << R.Year << R.Due;

    // SS 2008 every 2 semesters: every summer semester from 2008 on, never a winter semester.
    for (int Year = 2006; Year <= 2013; ++Year) {
        // The loop begins two years before the start, so each rule is seen both before and after
        // it becomes due. Interval 2 keeps to the summers, while interval 1 takes both semesters
        // from SS 2008 on.
        QTest::addRow("SS 2008 every 2: SS %d", Year) << 1 << 2008 << 2 << 0 << Year << (Year >= 2008);
        QTest::addRow("SS 2008 every 2: WS %d", Year) << 1 << 2008 << 2 << 1 << Year << false;
        QTest::addRow("SS 2008 every 1: SS %d", Year) << 1 << 2008 << 1 << 0 << Year << (Year >= 2008);
        QTest::addRow("SS 2008 every 1: WS %d", Year) << 1 << 2008 << 1 << 1 << Year << (Year >= 2008);
    }
    // Many steps from the start the rule must still tell summer from winter: SS 9999 is 2 * 7991
    // semesters on, an even distance, and WS 9999 is one more.
    QTest::newRow("SS 2008 every 2: SS 9999") << 1 << 2008 << 2 << 0 << 9999 << true;
    QTest::newRow("SS 2008 every 2: WS 9999") << 1 << 2008 << 2 << 1 << 9999 << false;

    // A selected year before the start year never lists the subject.
    QTest::newRow("start SS 2010 every 1: WS 2009") << 1 << 2010 << 1 << 1 << 2009 << false;
    QTest::newRow("start SS 2010 every 1: SS 2009") << 1 << 2010 << 1 << 0 << 2009 << false;
    QTest::newRow("start WS 2010 every 1: WS 1900") << 2 << 2010 << 1 << 1 << 1900 << false;
    // Nor does the summer semester of the year whose winter semester is the start.
    QTest::newRow("start WS 2008 every 1: SS 2008") << 2 << 2008 << 1 << 0 << 2008 << false;
    QTest::newRow("start WS 2008 every 2: SS 2008") << 2 << 2008 << 2 << 0 << 2008 << false;
    QTest::newRow("start WS 2008 every 1: SS 2009") << 2 << 2008 << 1 << 0 << 2009 << true;

    // Semester numbers 2 * year + code - 1 across the whole year range, far too many steps to walk one by one.
    QTest::newRow("SS of the smallest year every 1: SS of the largest") << 1 << INT_MIN << 1 << 0 << INT_MAX << true;
    // The distance is 2^33 - 1, an odd number, so steps of 2 miss it. It also needs more than 32
    // bits, so a difference cut to 32 bits would go wrong here.
    QTest::newRow("SS of the smallest year every 2: WS of the largest") << 1 << INT_MIN << 2 << 1 << INT_MAX << false;
    QTest::newRow("SS of the smallest year every 3: SS of the largest") // difference 2^33 - 2 = 3 * 2863311530
        << 1 << INT_MIN << 3 << 0 << INT_MAX << true;
    // One semester beyond the row above, so the distance 2^33 - 1 leaves remainder 1 when divided
    // by 3.
    QTest::newRow("SS of the smallest year every 3: WS of the largest") << 1 << INT_MIN << 3 << 1 << INT_MAX << false;
    QTest::newRow("WS 0 every 12499: WS 49996") // semester numbers 1 and 99993, difference 8 * 12499
        << 2 << 0 << 12499 << 1 << 49996 << true;
    // Distance 99991, one short of 8 * 12499 = 99992.
    QTest::newRow("WS 0 every 12499: SS 49996") << 2 << 0 << 12499 << 0 << 49996 << false;
    // The year matches but the summer comes before the winter start, so comparing years alone
    // would list it wrongly.
    QTest::newRow("WS of the largest year every 1: SS of that year") << 2 << INT_MAX << 1 << 0 << INT_MAX << false;
    QTest::newRow("WS of the largest year every 1: itself") << 2 << INT_MAX << 1 << 1 << INT_MAX << true;
    QTest::newRow("largest interval from SS 2008: SS 2008") << 1 << 2008 << INT_MAX << 0 << 2008 << true;
    QTest::newRow("largest interval from SS 2008: WS 2008") << 1 << 2008 << INT_MAX << 1 << 2008 << false;
    QTest::newRow("largest interval from SS 2008: 2^31 - 1 semesters on") // 1 + INT_MAX = 2 * 1073741824, so WS
        << 1 << 2008 << INT_MAX << 1 << 2008 + 1073741823 << true;

    // Stored intervals below 1 never move on: such a subject is due at its start semester only.
    for (int Interval : {0, -1, -3, INT_MIN}) {
        // INT_MIN is among the intervals because it has no positive counterpart in 32 bits, and 0
        // because it cannot be used as a divisor. Both have to be caught before any arithmetic
        // with the interval.
        QTest::addRow("SS 2008 every %d: SS 2008 (start)", Interval) << 1 << 2008 << Interval << 0 << 2008 << true;
        QTest::addRow("SS 2008 every %d: WS 2008", Interval) << 1 << 2008 << Interval << 1 << 2008 << false;
        QTest::addRow("SS 2008 every %d: SS 2009", Interval) << 1 << 2008 << Interval << 0 << 2009 << false;
        QTest::addRow("SS 2008 every %d: SS 9999", Interval) << 1 << 2008 << Interval << 0 << 9999 << false;
        QTest::addRow("SS 2008 every %d: WS 2007", Interval) << 1 << 2008 << Interval << 1 << 2007 << false;
        QTest::addRow("WS 2008 every %d: WS 2008 (start)", Interval) << 2 << 2008 << Interval << 1 << 2008 << true;
        QTest::addRow("WS 2008 every %d: SS 2008", Interval) << 2 << 2008 << Interval << 0 << 2008 << false;
        // Code 5 of 2008 would be SS 2010 if it were carried into the year, but a start is
        // compared as stored. Carrying happens only when a step is taken, and these intervals take
        // none.
        QTest::addRow("code 5 of 2008 every %d: SS 2010", Interval) << 5 << 2008 << Interval << 0 << 2010 << false;
    }

    // Stored codes other than 1 and 2 are stepped like any other: code 5 of 2008 plus 1 is code 2 of 2010.
    QTest::newRow("code 5 of 2008 every 1: WS 2010") << 5 << 2008 << 1 << 1 << 2010 << true;
    // Has the same semester number as the stored start, yet is not due: the start keeps its raw
    // code 5, and the first step already leads to WS 2010.
    QTest::newRow("code 5 of 2008 every 1: SS 2010") << 5 << 2008 << 1 << 0 << 2010 << false;
    QTest::newRow("code 5 of 2008 every 1: SS 2011") << 5 << 2008 << 1 << 0 << 2011 << true;
    QTest::newRow("code 0 of 2008 every 1: SS 2008") << 0 << 2008 << 1 << 0 << 2008 << true;
    // -3, -1, 1: two steps reach SS 2008 without any carry, since codes below 1 stay in the stored
    // year.
    QTest::newRow("code -3 of 2008 every 2: SS 2008") << -3 << 2008 << 2 << 0 << 2008 << true;
    QTest::newRow("code -3 of 2008 every 2: WS 2008") << -3 << 2008 << 2 << 1 << 2008 << false;
    QTest::newRow("code -3 of 2008 every 2: SS 2012") << -3 << 2008 << 2 << 0 << 2012 << true;
    // Index 2 stands for code 3, which equals the stored start as it is. The next three rows show
    // the same subject once it has moved on: 3 + 2 = 5 carries twice to code 1 of 2010.
    QTest::newRow("code 3 of 2008 every 2: code 3 of 2008 is index 2") << 3 << 2008 << 2 << 2 << 2008 << true;
    QTest::newRow("code 3 of 2008 every 2: not SS 2009 (5 carries twice)") << 3 << 2008 << 2 << 0 << 2009 << false;
    QTest::newRow("code 3 of 2008 every 2: SS 2010") << 3 << 2008 << 2 << 0 << 2010 << true;
    QTest::newRow("code 3 of 2008 every 2: WS 2010") << 3 << 2008 << 2 << 1 << 2010 << false;
}

void TestListSemester::dueSemesters()
{
    QFETCH(int, Semester);
    QFETCH(int, StartJahr);
    QFETCH(int, Interval);
    QFETCH(int, SemesterIndex);
    QFETCH(int, Year);
    QFETCH(bool, Due);

    TModelFixture Model;
    Model.AddProf("Meier", {{"Analysis", "An", Semester, StartJahr, Interval}});
    // Indexes other than 0 and 1 get a made-up text, which the listing is expected to print as
    // given.
    const QByteArray SemesterText = SemesterIndex == 0 ? "SS" : SemesterIndex == 1 ? "WS" : "??";
    const auto Lines = ListSemester(Model.Profs, SemesterIndex, SemesterText.toStdString(), Year);
    CheckFixedLines(Lines, HeaderText(SemesterText, Year, SemesterIndex == 1));
    const QList<QByteArray> Expected =
        Due ? QList<QByteArray>{EntryText("Meier", "Analysis", "An")} : QList<QByteArray>{};
    QCOMPARE(Entries(Lines), Expected);

    // Asks IsDue directly as well, so a failing row tells whether the rule or the listing is at
    // fault. The names stay null because the rule needs only the three numbers.
    TFachRec Fach{nullptr, nullptr, Semester, StartJahr, Interval};
    QCOMPARE(IsDue(Fach, SemesterIndex, Year), Due);
}

void TestListSemester::abbreviationAndBytes_data()
{
    QTest::addColumn<QByteArray>("Prof");
    QTest::addColumn<QByteArray>("Fach");
    QTest::addColumn<QByteArray>("Kuerzel");
    QTest::addColumn<QByteArray>("Line");

    const QByteArray Indent(20, ' ');
    QTest::newRow("empty abbreviation: no parentheses")
        << QByteArray("Meier") << QByteArray("Analysis") << QByteArray() << (Indent + "Meier in Analysis");
    QTest::newRow("abbreviation of one blank is kept")
        << QByteArray("Meier") << QByteArray("Analysis") << QByteArray(" ") << (Indent + "Meier in Analysis ( )");
    QTest::newRow("abbreviation in parentheses")
        << QByteArray("Meier") << QByteArray("Analysis") << QByteArray("An") << (Indent + "Meier in Analysis (An)");
    // The literals are split because a hex escape takes in every hex digit that follows: in one
    // piece, the b of "bung" would become part of \xdc. In "M\xfcller" the l is no hex digit, so
    // no split is needed.
    QTest::newRow("Latin-1 umlauts pass unchanged")
        << QByteArray("M\xfcller")
        << QByteArray("\xdc"
                      "bung")
        << QByteArray("\xc4\xd6\xdf") << (Indent + "M\xfcller in \xdc" + "bung (\xc4\xd6\xdf)");
    QTest::newRow("UTF-8 bytes pass unchanged")
        << QByteArray("Gr\xc3\xb6\xc3\x9f") << QByteArray("\xc3\x84sthetik") << QByteArray("\xc3\x84")
        << (Indent + "Gr\xc3\xb6\xc3\x9f in \xc3\x84sthetik (\xc3\x84)");
    QTest::newRow("bytes 0x80 to 0xff and controls") << QByteArray("\x80\xff") << QByteArray("\x01\x7f")
                                                     << QByteArray("\xa0") << (Indent + "\x80\xff in \x01\x7f (\xa0)");
    // The indent and " in " stay even when there is nothing to put around them.
    QTest::newRow("empty names") << QByteArray() << QByteArray() << QByteArray() << (Indent + " in ");
}

void TestListSemester::abbreviationAndBytes()
{
    QFETCH(QByteArray, Prof);
    QFETCH(QByteArray, Fach);
    QFETCH(QByteArray, Kuerzel);
    QFETCH(QByteArray, Line);

    TModelFixture Model;
    // WS 2008 every 3 semesters is due in WS 2011, two steps on, so the subject is listed in every
    // row and only its text is under test.
    Model.AddProf(Prof, {{Fach.toStdString(), Kuerzel.toStdString(), 2, 2008, 3}});
    const auto Lines = ListSemester(Model.Profs, 1, "WS", 2011);
    CheckFixedLines(Lines, HeaderText("WS", 2011, true));
    QCOMPARE(Entries(Lines), QList<QByteArray>{Line});
}

void TestListSemester::entriesInArrayOrder()
{
    TModelFixture Model;
    // SS 2010 is due for: SS 2008 every 2, SS 2010 every 5, WS 2008 every 3; not for WS 2008 every 2.
    Model.AddProf("Zander", {{"Zahlentheorie", "ZT", 1, 2008, 2},
                             {"Algebra", "", 2, 2008, 2},
                             {"Topologie", "Top", 2, 2008, 3},
                             {"Logik", "L", 1, 2010, 5}});
    // A professor without subjects must add no line and must not disturb the ones that follow.
    Model.AddProf("Ohne F\xe4"
                  "cher");
    Model.AddProf("Adam", {{"Geometrie", "G", 2, 2008, 2}});
    Model.AddProf("Bauer", {{"Stochastik", "St", 1, 2009, 1}, {"Numerik", "Nu", 1, 2011, 1}});
    Model.AddProf("Zander", {{"Analysis", "", 1, 2010, 4}});

    const auto Lines = ListSemester(Model.Profs, 0, "SS", 2010);
    CheckFixedLines(Lines, HeaderText("SS", 2010, false));
    // The order is that of the AddProf calls, and of the subjects within each: Zander stays ahead
    // of Bauer, and the second Zander is neither merged with the first nor moved next to it. Adam
    // is missing because his one subject falls in winter semesters only.
    const QList<QByteArray> Expected{
        EntryText("Zander", "Zahlentheorie", "ZT"), EntryText("Zander", "Topologie", "Top"),
        EntryText("Zander", "Logik", "L"),          EntryText("Bauer", "Stochastik", "St"),
        EntryText("Zander", "Analysis", ""),
    };
    QCOMPARE(Entries(Lines), Expected);
}

void TestListSemester::listingChangesNoRecordAndLeavesCursorsOnTheLastVisited()
{
    TModelFixture Model;
    Model.AddProf("Adam", {{"Geometrie", "G", 2, 2008, 2}, {"Algebra", "A", 1, 2008, 1}});
    Model.AddProf("Bauer", {{"Stochastik", "St", 1, 2009, 0}, {"Numerik", "Nu", 7, 2011, -4}});
    Model.AddProf("Leer");
    const QByteArray Before = Model.Snapshot();
    // The walk is expected to end on the third professor, who has no subjects. The subject cursor
    // therefore stays on the last subject of the professor before, Bauer's second.
    const auto *LastProf = static_cast<const TProfRec *>(Model.Profs.Data()) + 2;
    const auto *BauerProf = static_cast<const TProfRec *>(Model.Profs.Data()) + 1;
    const auto *LastFach = static_cast<const TFachRec *>(BauerProf->Faecher->Data()) + 1;
    // Moves both cursors away from where the listing should leave them. Without this the checks
    // below could pass on positions left over from filling the model.
    Model.Profs.Select(0);
    Model.CurFach = nullptr;

    const auto Lines = ListSemester(Model.Profs, 1, "WS", 2008);
    // In WS 2008 Geometrie is at its start and Algebra one semester past it. Both of Bauer's
    // subjects start later and are not listed, yet they are still visited.
    QCOMPARE(Entries(Lines),
             (QList<QByteArray>{EntryText("Adam", "Geometrie", "G"), EntryText("Adam", "Algebra", "A")}));
    // The snapshot holds the raw records, so changed numbers and swapped pointers are both
    // noticed, not just changed names.
    QCOMPARE(Model.Snapshot(), Before);
    QCOMPARE(Model.CurProf, LastProf);
    QCOMPARE(Model.CurFach, LastFach);

    // A second listing of the same model gives the same document.
    QCOMPARE(ListSemester(Model.Profs, 1, "WS", 2008), Lines);
}

void TestListSemester::manySubjectsWithoutIntervalEndPromptly()
{
    // Intervals below 1 and years far apart: a listing that stepped semester by semester would not end here.
    TModelFixture Model;
    // Code, start year and interval follow F modulo 2, 3 and 4, which mixes the cases. F = 3 gets
    // code 2, the smallest year and interval 1; F = 4 gets code 1, 2008 and interval 0.
    std::vector<TFachValues> Faecher;
    for (int F = 0; F < 50; ++F)
        Faecher.push_back({"F" + std::to_string(F), "", 1 + F % 2, F % 3 == 0 ? INT_MIN : 2008,
                           F % 4 == 0   ? 0
                           : F % 4 == 1 ? -1
                           : F % 4 == 2 ? INT_MIN
                                        : 1});
    // Every professor gets the same 50 subjects, hence the factor 20 in both expected counts.
    for (int P = 0; P < 20; ++P)
        AddProf(Model.Profs, Model.CurProf, Model.CurFach, "P" + std::to_string(P), Faecher);
    // Twelve subjects have interval 1 (F = 3, 7, up to 47), giving 240 entries. Those starting in
    // the smallest year are 2^32 - 1 years away from the one selected.
    const auto Lines = ListSemester(Model.Profs, 1, "WS", INT_MAX);
    // Interval 1 (F % 4 == 3) lists every subject for every later semester; the others only their start.
    int ExpectedEntries = 0;
    for (int F = 0; F < 50; ++F)
        ExpectedEntries += F % 4 == 3 ? 1 : 0;
    QCOMPARE(int(Lines.size()) - 7, 20 * ExpectedEntries);

    // SS 2008 is the start of the summer subjects of 2008 (even F, intervals 0 and INT_MIN), and it lies
    // after the start of the interval-1 subjects of the smallest year (F % 4 == 3, F % 3 == 0).
    const auto AtStart = ListSemester(Model.Profs, 0, "SS", 2008);
    // Even F not divisible by 3 gives 16 subjects and F = 3, 15, 27, 39 gives 4 more, so 400
    // entries over all professors. The two conditions cannot both hold, since F % 4 == 3 means F
    // is odd, so no subject is counted twice.
    int StartEntries = 0;
    for (int F = 0; F < 50; ++F) {
        if (F % 2 == 0 && F % 3 != 0)
            ++StartEntries;
        if (F % 4 == 3 && F % 3 == 0)
            ++StartEntries;
    }
    QCOMPARE(int(AtStart.size()) - 7, 20 * StartEntries);
}

// The two slots defined further down are run as well, since the class declares them above and a
// member function may be defined after its use.
QTEST_GUILESS_MAIN(TestListSemester)
#include "tst_listsemester.moc"

// The entries handed over with the list are the listed ones, in order, and the list is the one
// ListSemester gives.
void TestListSemester::dueEntriesAreWhatTheListLists_data()
{
    QTest::addColumn<int>("SemesterIndex");
    QTest::addColumn<int>("Year");
    // Mathematik falls in every summer from 2020 on. WS 2019 plus 9 semesters is SS 2024, so the
    // third professor's subject is due too, and the professor without subjects lies between the
    // two entries.
    QTest::newRow("SS 2024") << 0 << 2024;
    // Physik is 8 semesters past WS 2021 and the last subject 12 past WS 2019, both whole numbers
    // of intervals.
    QTest::newRow("WS 2025") << 1 << 2025;
    QTest::newRow("WS 2024: none due") << 1 << 2024;
    QTest::newRow("SS 1950: before every start") << 0 << 1950;
}

void TestListSemester::dueEntriesAreWhatTheListLists()
{
    QFETCH(int, SemesterIndex);
    QFETCH(int, Year);
    TModelFixture Model;
    Model.AddProf("Prof. Dr. Zeller", {{"Mathematik", "MA", 1, 2020, 2}, {"Physik", "PH", 2, 2021, 4}});
    Model.AddProf("Prof. Dr. M\xfcller");
    Model.AddProf("Dr. Albrecht", {{"Gr\xf6\xdf"
                                    "enordnungen",
                                    "", 2, 2019, 3}});
    const std::string Text = SemesterIndex == 0 ? "SS" : "WS";
    const TSemesterList List = BuildSemesterList(Model.Profs, SemesterIndex, Text, Year);
    QVERIFY(List.Lines == ListSemester(Model.Profs, SemesterIndex, Text, Year));
    // Rebuilding the printed lines from the entries shows that both carry the same names in the
    // same order. Entries also marks wrong attributes, so those would fail the comparison as well.
    QList<QByteArray> FromEntries;
    for (const TDueEntry &Due : List.Entries)
        FromEntries << EntryText(QByteArray::fromStdString(Due.Prof), QByteArray::fromStdString(Due.Fach),
                                 QByteArray::fromStdString(Due.Kuerzel));
    QCOMPARE(FromEntries, Entries(List.Lines));

    // The readers take records by index: a command's cursor variables and walk stay where they were.
    Model.Profs.Select(1);
    // Taken after the list is built, because listing moves the cursors. Record 1 is neither the
    // first nor the last, so a reader that walked the array with the cursor would most likely be
    // noticed.
    TProfRec *const Prof = Model.CurProf;
    TFachRec *const Fach = Model.CurFach;
    QVERIFY(DueEntries(Model.Profs, SemesterIndex, Year) == List.Entries);
    // The count has to agree with the entries also when none is due, as in the last two rows.
    QCOMPARE(CountDue(Model.Profs, SemesterIndex, Year), List.Entries.size());
    QCOMPARE(Model.CurProf, Prof);
    QCOMPARE(Model.CurFach, Fach);
    QCOMPARE(Model.Profs.Index(), 1);
}
