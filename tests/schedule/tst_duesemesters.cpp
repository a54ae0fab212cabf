// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/DueSemesters.h"
#include "schedule/ListSemester.h"

#include <QTest>

#include <climits>
#include <vector>

namespace {

// Steps semester by semester from (SemesterIndex, Year) on and keeps what IsDue calls due, until Count are
// found or Limit semesters are looked at: slow, but right by inspection.
std::vector<TDueSemester> Scan(const TFachRec &Fach, std::int32_t SemesterIndex, std::int32_t Year, std::size_t Count,
                               std::int64_t Limit)
{
    std::vector<TDueSemester> Found;
    // Kept in 64 bits so that Jahr can step past INT_MAX and end the loop instead of overflowing;
    // the narrowing casts run only while the year still fits.
    std::int64_t Index = SemesterIndex;
    std::int64_t Jahr = Year;
    for (std::int64_t I = 0; I < Limit && Found.size() < Count && Jahr <= INT_MAX; ++I) {
        if (IsDue(Fach, std::int32_t(Index), std::int32_t(Jahr)))
            Found.push_back({std::int32_t(Index), std::int32_t(Jahr)});
        // Winter is followed by the summer of the next year. A starting index of 2 or more would
        // be past this wrap for good, so rows must start at 0 or 1.
        if (++Index == 2) {
            Index = 0;
            ++Jahr;
        }
    }
    return Found;
}

// Names each semester for the failure message, as in "SS 2027; WS 2027/2028; ", and gives no text
// when none was found.
QByteArray Describe(const std::vector<TDueSemester> &Semesters)
{
    QByteArray Text;
    for (const TDueSemester &S : Semesters)
        Text += QByteArray::fromStdString(SemesterName(SemesterOfIndex(S.SemesterIndex), S.Year)) + "; ";
    return Text;
}

} // namespace

// Holds NextDueSemesters to what IsDue says semester by semester, so the fast search and the
// single test cannot drift apart. The names used in the failure messages have a test of their own.
class TstDueSemesters : public QObject
{
    Q_OBJECT

private slots:
    void nextDueSemestersFollowTheDueRule_data();
    void nextDueSemestersFollowTheDueRule();
    void semesterNames_data();
    void semesterNames();
};

void TstDueSemesters::nextDueSemestersFollowTheDueRule_data()
{
    QTest::addColumn<int>("Semester");
    QTest::addColumn<int>("StartJahr");
    QTest::addColumn<int>("Interval");
    QTest::addColumn<int>("SemesterIndex");
    QTest::addColumn<int>("Year");
    QTest::addColumn<int>("Count");
    // How many the scan is expected to find; the rest of the answer is the scan's.
    QTest::addColumn<int>("Found");
    QTest::newRow("every semester, from the start") << 1 << 2026 << 1 << 0 << 2026 << 3 << 3;
    // WS 2026 is number 2 of this rule, so 5, 8 and 11 come next: SS 2028, WS 2029 and SS 2031.
    QTest::newRow("winter start, every third, years later") << 2 << 2026 << 3 << 0 << 2027 << 3 << 3;
    QTest::newRow("start still ahead: the start comes first") << 2 << 2030 << 4 << 0 << 2026 << 3 << 3;
    QTest::newRow("today is a due semester: it is counted") << 1 << 2020 << 2 << 0 << 2026 << 3 << 3;
    QTest::newRow("today just after a due semester") << 1 << 2020 << 2 << 1 << 2026 << 3 << 3;
    QTest::newRow("long interval") << 2 << 1999 << 17 << 1 << 2026 << 3 << 3;
    QTest::newRow("start centuries back") << 1 << 1900 << 5 << 1 << 9000 << 3 << 3;
    // Code 5 itself is never a selectable semester. One step makes 7, carried to SS 2023, so that
    // is the first answer and not a semester of 2020.
    QTest::newRow("odd stored code carried into the next year") << 5 << 2020 << 2 << 0 << 2020 << 3 << 3;
    QTest::newRow("negative stored code") << -3 << 2020 << 3 << 0 << 2020 << 3 << 3;
    QTest::newRow("interval 0: the start alone") << 2 << 2030 << 0 << 0 << 2026 << 3 << 1;
    QTest::newRow("interval 0, start passed: none") << 2 << 2020 << 0 << 0 << 2026 << 3 << 0;
    QTest::newRow("more than three asked") << 2 << 2000 << 7 << 0 << 2026 << 6 << 6;
    // With a Count of 0 the scan stops before its first look, although the semester asked about is
    // due.
    QTest::newRow("none asked") << 1 << 2026 << 1 << 0 << 2026 << 0 << 0;
    QTest::newRow("32-bit years: the gap of the whole range") << 1 << INT_MIN << 3 << 1 << INT_MAX - 6 << 3 << 3;
    // Due numbers leave remainder 1 when divided by 3. WS of INT_MAX - 1 leaves 2, SS of INT_MAX
    // leaves 0 and WS of INT_MAX leaves 1, so just that last semester is found before the years
    // run out.
    QTest::newRow("32-bit years: the range ends before the third") << 1 << 0 << 3 << 1 << INT_MAX - 1 << 3 << 1;
}

void TstDueSemesters::nextDueSemestersFollowTheDueRule()
{
    QFETCH(int, Semester);
    QFETCH(int, StartJahr);
    QFETCH(int, Interval);
    QFETCH(int, SemesterIndex);
    QFETCH(int, Year);
    QFETCH(int, Count);
    QFETCH(int, Found);
    const TFachRec Fach{nullptr, nullptr, Semester, StartJahr, Interval};
    // 100000 semesters are 50000 years, more than the gap to the last answer in these rows. Rows
    // that find fewer than Count run on to this limit or to the end of the 32-bit years.
    const std::vector<TDueSemester> Expected = Scan(Fach, SemesterIndex, Year, std::size_t(Count), 100000);
    // Checks the scan against the row first: a scan that gave up early would otherwise set a wrong
    // standard.
    QCOMPARE(int(Expected.size()), Found);
    const std::vector<TDueSemester> Next = NextDueSemesters(Fach, SemesterIndex, Year, std::size_t(Count));
    QVERIFY2(Next == Expected, Describe(Next) + " instead of " + Describe(Expected));
}

void TstDueSemesters::semesterNames_data()
{
    QTest::addColumn<int>("SemesterIndex");
    QTest::addColumn<qint64>("Year");
    QTest::addColumn<QString>("Name");
    QTest::newRow("summer") << 0 << qint64(2027) << "SS 2027";
    QTest::newRow("winter spans two years") << 1 << qint64(2026) << "WS 2026/2027";
    // The second year is one above INT_MAX, which is why the column is 64 bits wide.
    QTest::newRow("winter of the last 32-bit year") << 1 << qint64(INT_MAX) << "WS 2147483647/2147483648";
}

void TstDueSemesters::semesterNames()
{
    QFETCH(int, SemesterIndex);
    QFETCH(qint64, Year);
    QFETCH(QString, Name);
    QCOMPARE(QString::fromStdString(SemesterName(SemesterOfIndex(SemesterIndex), Year)), Name);
}

QTEST_APPLESS_MAIN(TstDueSemesters)
#include "tst_duesemesters.moc"
