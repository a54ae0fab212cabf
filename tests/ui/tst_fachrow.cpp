// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FachRow.h"

#include <QtTest>

#include <limits>

// The text form of a subject in the professor dialog's table, and the strict way back.
class TstFachRow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: it runs the one ending in _data first, then calls its partner
    // once for each row. Renaming one slot without the other breaks the pair.
    void strToIntAcceptsDecimalText_data();
    void strToIntAcceptsDecimalText();
    void strToIntRefusesOtherText_data();
    void strToIntRefusesOtherText();
    void semesterTextAndCode_data();
    void semesterTextAndCode();
    void cellsAndValuesRoundTrip_data();
    void cellsAndValuesRoundTrip();
};

void TstFachRow::strToIntAcceptsDecimalText_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<int>("Value");
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("year") << "2031" << 2031;
    QTest::newRow("negative") << "-1800" << -1800;
    // The sign is accepted on input but not expected back: the test converts "+7" to 7 and then
    // checks only that the text written for 7 reads as 7 again.
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("largest") << "2147483647" << std::numeric_limits<int>::max();
    QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<int>::min();
}

void TstFachRow::strToIntAcceptsDecimalText()
{
    QFETCH(QString, Text);
    QFETCH(int, Value);
    QCOMPARE(FachRow::StrToInt(Text), Value);
    // Every value written as decimal text converts back to itself.
    QCOMPARE(FachRow::StrToInt(FachRow::DecimalText(Value)), Value);
}

void TstFachRow::strToIntRefusesOtherText_data()
{
    QTest::addColumn<QString>("Text");
    QTest::newRow("empty") << "";
    QTest::newRow("sign only") << "-";
    // A lenient parser such as strtol would skip the leading blank or stop at the first stray
    // character, reading this row and the next two as 12 and "1.0" as 1. Here the whole text has
    // to be a number.
    QTest::newRow("blank before") << " 12";
    QTest::newRow("blank after") << "12 ";
    QTest::newRow("letter") << "12a";
    QTest::newRow("fraction") << "1.0";
    // Read with a German locale, the point would be a thousands separator and the text would mean
    // 2031.
    QTest::newRow("grouping") << "2.031";
    QTest::newRow("two signs") << "--1";
    // This value and the next still fit into 64 bits, so a conversion that parses wide and then
    // narrows would wrap 2147483648 to -2147483648 instead of refusing it. The 23 digits further
    // down overflow 64 bits too.
    QTest::newRow("one past the largest") << "2147483648";
    QTest::newRow("one past the smallest") << "-2147483649";
    QTest::newRow("far too large") << "99999999999999999999999";
    // U+0661 counts as a digit in Unicode, so a check by QChar::isDigit would let it through; only
    // ASCII digits may pass.
    QTest::newRow("Arabic-Indic digit") << QString(QChar(0x0661));
}

void TstFachRow::strToIntRefusesOtherText()
{
    QFETCH(QString, Text);
    // This has to come before the try block: if nothing is thrown, the macro fails the test and
    // returns, whereas the try block alone would end quietly without comparing anything.
    QVERIFY_THROWS_EXCEPTION(FachRow::ENotAnInteger, FachRow::StrToInt(Text));
    try {
        FachRow::StrToInt(Text);
    } catch (const FachRow::ENotAnInteger &E) {
        // fromStdString decodes UTF-8, so the message has to carry the refused text in that
        // encoding, which the Arabic-Indic row puts to the test.
        QCOMPARE(QString::fromStdString(E.what()), "'" + Text + "' is not a valid integer value");
    }
}

void TstFachRow::semesterTextAndCode_data()
{
    QTest::addColumn<int>("Code");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<int>("CodeBack");
    QTest::newRow("summer") << 1 << "SS" << 1;
    QTest::newRow("winter") << 2 << "WS" << 2;
    // The way through text loses such codes: 0 becomes "WS" and comes back as 2, hence a CodeBack
    // column apart from Code.
    QTest::newRow("stored 0") << 0 << "WS" << 2;
    QTest::newRow("stored 5") << 5 << "WS" << 2;
    QTest::newRow("stored -1") << -1 << "WS" << 2;
}

void TstFachRow::semesterTextAndCode()
{
    QFETCH(int, Code);
    QFETCH(QString, Text);
    QFETCH(int, CodeBack);
    QCOMPARE(FachRow::SemesterText(Code), Text);
    QCOMPARE(FachRow::SemesterCode(Text), CodeBack);
    // Only exactly "SS" is the summer semester.
    for (const char *Other : {"ss", "Ss", " SS", "SS ", "", "S"})
        QCOMPARE(FachRow::SemesterCode(QString::fromLatin1(Other)), 2);
}

void TstFachRow::cellsAndValuesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("Name");
    QTest::addColumn<QByteArray>("Kuerzel");
    QTest::addColumn<int>("Semester");
    QTest::addColumn<int>("StartJahr");
    QTest::addColumn<int>("Interval");
    QTest::addColumn<QStringList>("Cells");
    QTest::newRow("plain") << QByteArray("Mathematik") << QByteArray("MA") << 1 << 2020 << 2
                           << QStringList{"Mathematik", "MA", "SS", "2020", "2"};
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this row
    // tells the two decodings apart. The literal is split because the "e" after \xdf would
    // otherwise be read as another hex digit.
    QTest::newRow("umlauts as Windows-1252 bytes")
        << QByteArray("Gr\xf6\xdf"
                      "en \x80")
        << QByteArray("\xc4\xd6") << 2 << 2019 << 3
        << QStringList{QStringLiteral("Größen €"), QStringLiteral("ÄÖ"), "WS", "2019", "3"};
    // 1800 and 0 have to pass through unclamped in both directions.
    QTest::newRow("empty texts, stored values outside the dialog's ranges")
        << QByteArray() << QByteArray() << 2 << 1800 << 0 << QStringList{"", "", "WS", "1800", "0"};
    QTest::newRow("extremes") << QByteArray("X") << QByteArray("Y") << 1 << std::numeric_limits<int>::min()
                              << std::numeric_limits<int>::max()
                              << QStringList{"X", "Y", "SS", "-2147483648", "2147483647"};
}

void TstFachRow::cellsAndValuesRoundTrip()
{
    QFETCH(QByteArray, Name);
    QFETCH(QByteArray, Kuerzel);
    QFETCH(int, Semester);
    QFETCH(int, StartJahr);
    QFETCH(int, Interval);
    QFETCH(QStringList, Cells);
    const TFachValues Fach{Name.toStdString(), Kuerzel.toStdString(), Semester, StartJahr, Interval};
    QCOMPARE(FachRow::Cells(Fach), Cells);
    const TFachValues Back = FachRow::Values(Cells);
    QCOMPARE(QByteArray::fromStdString(Back.Name), Name);
    // Names are compared as bytes, so encoding back to Windows-1252 is covered as well as
    // decoding.
    QCOMPARE(QByteArray::fromStdString(Back.Kuerzel), Kuerzel);
    // This holds only for codes 1 and 2, the ones that survive the text form, so new rows have to
    // keep to them.
    QCOMPARE(Back.Semester, Semester);
    QCOMPARE(Back.StartJahr, StartJahr);
    QCOMPARE(Back.Interval, Interval);
    // A whole table keeps the order of its rows.
    const std::vector<TFachValues> Two{Fach, TFachValues{"Zwei", "", 1, 2000, 1}};
    const QList<QStringList> Rows = FachRow::Rows(Two);
    QCOMPARE(Rows.size(), 2);
    QCOMPARE(Rows[0], Cells);
    // The empty abbreviation still takes up its cell, which keeps the later columns in place.
    QCOMPARE(Rows[1], (QStringList{"Zwei", "", "SS", "2000", "1"}));
    QCOMPARE(FachRow::Values(Rows).size(), std::size_t(2));
    QCOMPARE(QByteArray::fromStdString(FachRow::Values(Rows)[1].Name), QByteArray("Zwei"));
}

QTEST_GUILESS_MAIN(TstFachRow)
#include "tst_fachrow.moc"
