// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Semester.h"

#include <QTest>

#include <cstdint>
#include <optional>
#include <string>

// Lets an optional semester be the type of a data column and be fetched from it again.
Q_DECLARE_METATYPE(std::optional<TSemester>)

class TstSemester : public QObject
{
    Q_OBJECT

private slots:
    // One rule for the data table's cells and the command line's arguments.
    void ParseSemesterTexts_data()
    {
        // An empty optional in the second column stands for a text that is refused.
        QTest::addColumn<QByteArray>("Text");
        QTest::addColumn<std::optional<TSemester>>("Expected");
        QTest::newRow("SS") << QByteArray("SS") << std::optional(TSemester::SS);
        QTest::newRow("ws lower case") << QByteArray("ws") << std::optional(TSemester::WS);
        QTest::newRow("mixed case") << QByteArray("wS") << std::optional(TSemester::WS);
        // Tabs count as blanks, and blanks are dropped at the ends only: "W S" below is refused.
        QTest::newRow("blanks around") << QByteArray(" \tSs ") << std::optional(TSemester::SS);
        QTest::newRow("empty") << QByteArray("") << std::optional<TSemester>();
        QTest::newRow("one letter") << QByteArray("S") << std::optional<TSemester>();
        QTest::newRow("long form") << QByteArray("WiSe") << std::optional<TSemester>();
        QTest::newRow("blank inside") << QByteArray("W S") << std::optional<TSemester>();
        QTest::newRow("other letters") << QByteArray("XS") << std::optional<TSemester>();
        // The whole text has to be the semester. A valid beginning is not enough.
        QTest::newRow("semester and year") << QByteArray("WS2026") << std::optional<TSemester>();
    }
    void ParseSemesterTexts()
    {
        QFETCH(QByteArray, Text);
        QFETCH(std::optional<TSemester>, Expected);
        QCOMPARE(ParseSemester(Text.toStdString()), Expected);
    }

    void ParseNumberTexts_data()
    {
        QTest::addColumn<QByteArray>("Text");
        // The status travels as an int, so the enumeration needs no declaration as a metatype.
        QTest::addColumn<int>("Status");
        QTest::addColumn<int>("Value");
        QTest::newRow("year") << QByteArray("2026") << int(TParsedNumber::Ok) << 2026;
        QTest::newRow("blanks around") << QByteArray(" 2026\t") << int(TParsedNumber::Ok) << 2026;
        // The value counts, not the number of digits: five digits still give 2026.
        QTest::newRow("leading zeros") << QByteArray("02026") << int(TParsedNumber::Ok) << 2026;
        // Both bounds belong to the range: 1900 and 9999 are taken, 1899 and 10000 below are not.
        QTest::newRow("lowest") << QByteArray("1900") << int(TParsedNumber::Ok) << 1900;
        QTest::newRow("highest") << QByteArray("9999") << int(TParsedNumber::Ok) << 9999;
        // No text is a status of its own, apart from a text that is not a number. Value is 0
        // whenever the status is not Ok.
        QTest::newRow("empty") << QByteArray("") << int(TParsedNumber::Empty) << 0;
        QTest::newRow("blanks only") << QByteArray("  ") << int(TParsedNumber::Empty) << 0;
        QTest::newRow("plus sign") << QByteArray("+2026") << int(TParsedNumber::NotNumber) << 0;
        QTest::newRow("letter inside") << QByteArray("20x6") << int(TParsedNumber::NotNumber) << 0;
        QTest::newRow("blank inside") << QByteArray("20 26") << int(TParsedNumber::NotNumber) << 0;
        QTest::newRow("minus alone") << QByteArray("-") << int(TParsedNumber::NotNumber) << 0;
        QTest::newRow("fraction") << QByteArray("2026.0") << int(TParsedNumber::NotNumber) << 0;
        // A minus with digits is a number, only one below the range. A minus alone, or a plus
        // sign, is not a number.
        QTest::newRow("negative") << QByteArray("-2026") << int(TParsedNumber::OutOfRange) << 0;
        QTest::newRow("below") << QByteArray("1899") << int(TParsedNumber::OutOfRange) << 0;
        QTest::newRow("above") << QByteArray("10000") << int(TParsedNumber::OutOfRange) << 0;
        // Too many digits for the integer type must neither wrap round into the range nor turn
        // into NotNumber.
        QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999999") << int(TParsedNumber::OutOfRange) << 0;
    }
    void ParseNumberTexts()
    {
        QFETCH(QByteArray, Text);
        QFETCH(int, Status);
        QFETCH(int, Value);
        const TParsedNumber Parsed = ParseYear(Text.toStdString());
        QCOMPARE(int(Parsed.Status), Status);
        QCOMPARE(Parsed.Value, Value);
    }

    void Stepping_data()
    {
        // An index, not a stored code: 0 is the summer, 1 the winter.
        QTest::addColumn<int>("Semester");
        QTest::addColumn<qint64>("Year");
        QTest::addColumn<qint64>("Offset");
        QTest::addColumn<QByteArray>("Expected");
        QTest::newRow("same") << 1 << qint64(2026) << qint64(0) << QByteArray("WS 2026/2027");
        // The year goes up from winter to summer, not from summer to winter: a winter carries the
        // year it begins in.
        QTest::newRow("winter to summer") << 1 << qint64(2026) << qint64(1) << QByteArray("SS 2027");
        QTest::newRow("summer to winter") << 0 << qint64(2027) << qint64(1) << QByteArray("WS 2027/2028");
        // Ten semesters are five years, to SS 2031, and the eleventh is the winter of that same
        // year.
        QTest::newRow("eleven on") << 0 << qint64(2026) << qint64(11) << QByteArray("WS 2031/2032");
        QTest::newRow("back over a year") << 0 << qint64(2027) << qint64(-1) << QByteArray("WS 2026/2027");
        // Back from SS 0 come WS -1, SS -1 and WS -2. Halving has to round down: -3 semesters are
        // year -2 and a winter, where rounding towards zero would give year -1.
        QTest::newRow("back before year 0") << 0 << qint64(0) << qint64(-3) << QByteArray("WS -2/-1");
        // 2147483647 is the largest 32-bit year, so the step needs 64 bits.
        QTest::newRow("past 32 bits") << 1 << qint64(2147483647) << qint64(1) << QByteArray("SS 2147483648");
    }
    void Stepping()
    {
        QFETCH(int, Semester);
        QFETCH(qint64, Year);
        QFETCH(qint64, Offset);
        QFETCH(QByteArray, Expected);
        QCOMPARE(QByteArray::fromStdString(SemesterName(SemesterAfter(SemesterOfIndex(Semester), Year, Offset))),
                 Expected);
    }

    void Conversions()
    {
        // Index and code are different numberings: 1 is the winter as an index but the summer as a
        // code, so the two must not be exchanged.
        for (const TSemester S : {TSemester::SS, TSemester::WS}) {
            QCOMPARE(SemesterOfIndex(SemesterIndex(S)), S);
            QCOMPARE(SemesterOfCode(SemesterCode(S)), S);
        }
        // Stored codes are never checked: anything but 1 is shown and counted as the winter.
        QCOMPARE(SemesterOfCode(0), TSemester::WS);
        QCOMPARE(SemesterOfCode(7), TSemester::WS);
        // Made a std::string so that the characters are compared.
        QCOMPARE(std::string(SemesterAbbrev(SemesterOfCode(1))), std::string("SS"));
    }

    void TodaysSemester_data()
    {
        QTest::addColumn<int>("Month");
        QTest::addColumn<int>("Semester");
        QTest::newRow("January") << 1 << 0;
        // June and July are the two sides of the boundary: the summer runs to June, the winter
        // starts in July.
        QTest::newRow("June") << 6 << 0;
        QTest::newRow("July") << 7 << 1;
        QTest::newRow("December") << 12 << 1;
    }
    void TodaysSemester()
    {
        QFETCH(int, Month);
        QFETCH(int, Semester);
        // The year is the date's own in both halves: January 2026 gives SS 2026, not the winter
        // that began in 2025.
        QCOMPARE(SemesterOfDate(2026, Month), (TSemesterYear{SemesterOfIndex(Semester), 2026}));
    }
};

// Runs without an application object, since the functions tested take and return plain values.
QTEST_APPLESS_MAIN(TstSemester)
#include "tst_semester.moc"
